/*
 * Runs the entry page of the shops: it sets up the five buttons, greys those whose shop master
 * reports itself closed, and words the notice for a closed shop. `_isOpen` and the grey masks are
 * always changed together, so callers can ask `IsShopOpen` before they open a shop.
 */
#include "scenes/shop/shop_top_ui.h"

#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

// The order of the names must match the index constants: "SleeveButton" is third and `kSleeve` is
// 2.
void ShopTopUI::Setup() {
    Init(std::vector<std::string>{"CardBoxButton", "DeckButton", "SleeveButton", "LeaderSkinButton", "PlayMatButton"},
         1);
    SetOnPageOpen(Bind(&ShopTopUI::OnPageOpen));
    SetButtonMotionAndCallback(_descriptionButton, Bind(&ShopTopUI::OpenDescription, false));
}

// Index 0, the card boxes, is left out and keeps its initial `true`.
void ShopTopUI::CheckShopOpen() {
    SetButtonEnabled(kDeck, DeckShopMaster::Instance().IsShopOpen());
    SetButtonEnabled(kSleeve, SleeveShopMaster::Instance().IsShopOpen());
    SetButtonEnabled(kLeaderSkin, LeaderSkinShopMaster::Instance().IsShopOpen());
    SetButtonEnabled(kPlayMat, MatShopMaster::Instance().IsShopOpen());
}

void ShopTopUI::SetButtonEnabled(int index, bool enabled) {
    const SceneObject& button = _contentsList.at(static_cast<size_t>(index));
    button.GetChildren("Mask").SetActive(!enabled);
    _isOpen.at(static_cast<size_t>(index)) = enabled;
}

// Ownership is asked only for the three cosmetic shops; any other index gets the "nothing on sale"
// text.
void ShopTopUI::TellShopClosed(int index) const {
    const bool isEverythingOwned =
        (index == kSleeve && SleeveShopMaster::Instance().IsEverythingOnSaleOwned()) ||
        (index == kLeaderSkin && LeaderSkinShopMaster::Instance().IsEverythingOnSaleOwned()) ||
        (index == kPlayMat && MatShopMaster::Instance().IsEverythingOnSaleOwned());
    CommonPopup::Create(isEverythingOwned ? "販売中の商品は、すべて購入済みです。"
                                          : "現在販売中の商品はありません。\n\n次回の販売をお待ちください。")
        ->Open();
}

void ShopTopUI::OpenDescription(bool firstTime) {
    TutorialManager& tutorial = TutorialManager::Instance();
    firstTime ? tutorial.OpenTutorialDescriptionFirstTime(TutorialDescription::kShop)
              : tutorial.OpenTutorialDescription(TutorialDescription::kShop);
}

void ShopUIBase::SetBackButtonCallback(Action callback) {
    SetButtonMotionAndCallback("BG/ReturnButton", std::move(callback), SoundEffectDefine::kNegativeTouch);
}

VELTRUNE_COMPONENT(ShopTopUI);
VELTRUNE_COMPONENT(ShopUIBase);

}  // namespace veltrune
