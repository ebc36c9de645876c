#include "scenes/home/tabs/home_scene_book_ui.h"

#include "framework/framework.h"
#include "scenes/cards/book/card_list_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/shop/leader_skin_select_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

void BookTopUI::Setup() {
    Init(std::vector<std::string>{"DeckEditButton", "PossessionCardButton", "LeaderSkinChangeButton"}, 1);
    const auto bind = [this](ButtonKind kind, Action action) {
        SetUIChangeButtonCallback(static_cast<int>(kind), std::move(action), false);
    };
    bind(ButtonKind::kDeckEdit, [] { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kTop, 0); });
    bind(ButtonKind::kCardList, [] { CardListSceneManager::ReplaceScene(); });
    bind(ButtonKind::kLeaderSkinChange, [] { LeaderSkinSelectSceneManager::ReplaceScene(); });
    SetOnPageOpen([] { OpenDescription(true); });
    SetButtonMotionAndCallback(_descriptionButton, [] { OpenDescription(false); });
}

void BookTopUI::OpenDescription(bool firstTime) {
    TutorialManager& help = TutorialManager::Instance();
    if (firstTime) return help.OpenTutorialDescriptionFirstTime(TutorialDescription::kBook);
    help.OpenTutorialDescription(TutorialDescription::kBook);
}

void HomeSceneBookUI::Setup() {
    _topUI = GetChildren("BookTopUI").AddComponent<BookTopUI>();
    _topUI->Setup();
}

VELTRUNE_COMPONENT(HomeSceneBookUI);

}  // namespace veltrune
