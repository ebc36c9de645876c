#include "scenes/shop/shop_top_ui.h"

#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

void ShopTopUI::Setup() {
    Init(std::vector<std::string>{"CardBoxButton", "DeckButton", "SleeveButton", "LeaderSkinButton", "PlayMatButton"},
         1);
    SetOnPageOpen([] { TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShop); });
    SetButtonMotionAndCallback(_descriptionButton, Action([] {
                                   TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShop);
                               }));
}

void ShopTopUI::CheckShopOpen() {
    const auto setOpen = [this](const std::string& button, bool isOpen) {
        SetButtonEnabled(button, isOpen);
        GetChildren(button + "/Mask").SetActive(!isOpen);
    };
    setOpen("DeckButton", DeckShopMaster::Instance().IsShopOpen());
    setOpen("SleeveButton", SleeveShopMaster::Instance().IsShopOpen());
    setOpen("LeaderSkinButton", LeaderSkinShopMaster::Instance().IsShopOpen());
    setOpen("PlayMatButton", MatShopMaster::Instance().IsShopOpen());
}

VELTRUNE_COMPONENT(ShopTopUI);

}  // namespace veltrune
