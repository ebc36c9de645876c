/*
 * Wires the three buttons of the book page to the deck, card list and leader skin scenes. Opening
 * the page asks for the first-time form of its help text, while the description button asks for
 * the ordinary form. The tab itself only creates this page and forwards to it.
 */
#include "scenes/home/tabs/home_scene_book_ui.h"

#include "framework/framework.h"
#include "scenes/cards/book/card_list_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/shop/leader_skin_select_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

bool BookTopUI::Init() {
    // The exchange sets the flag and returns its old value, so a second call leaves here before
    // anything is bound again.
    if (std::exchange(_initialised, true)) return true;
    // The names stand in the order of ButtonKind, whose values the setters below pass as button
    // numbers: kCardList is 1, PossessionCardButton. Change both together.
    HomeSceneMovementBase::Init(
        std::vector<std::string>{"DeckEditButton", "PossessionCardButton", "LeaderSkinChangeButton"}, 1);
    SetDeckEditButton();
    SetCardListButton();
    SetLeaderSkinChangeButton();
    SetOnPageOpen([] { OnPageOpen(); });
    SetButtonMotionAndCallback(_descriptionButton, [] { OpenDescription(false); });
    return true;
}

void BookTopUI::SetDeckEditButton() {
    SetUIChangeButtonCallback(
        static_cast<int>(ButtonKind::kDeckEdit),
        [] { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kTop, 0); }, false);
}

void BookTopUI::SetCardListButton() {
    SetUIChangeButtonCallback(
        static_cast<int>(ButtonKind::kCardList), [] { CardListSceneManager::ReplaceScene(); }, false);
}

void BookTopUI::SetLeaderSkinChangeButton() {
    SetUIChangeButtonCallback(
        static_cast<int>(ButtonKind::kLeaderSkinChange), [] { LeaderSkinSelectSceneManager::ReplaceScene(); }, false);
}

void BookTopUI::OpenDescription(bool firstTime) {
    TutorialManager& help = TutorialManager::Instance();
    if (firstTime) return help.OpenTutorialDescriptionFirstTime(TutorialDescription::kBook);
    help.OpenTutorialDescription(TutorialDescription::kBook);
}

void HomeSceneBookUI::Setup() {
    _topUI = GetChildren("BookTopUI").AddComponent<BookTopUI>();
    _topUI->Init();
}

VELTRUNE_COMPONENT(HomeSceneBookUI);

}  // namespace veltrune
