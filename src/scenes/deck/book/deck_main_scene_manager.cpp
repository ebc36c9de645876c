/*
 * Carries the chosen page and deck across the scene change: ReplaceScene stores them in a
 * singleton and enters the scene, and CreateSceneLayout reads them back to set up the book's UI.
 */
#include "scenes/deck/deck_main_scene_manager.h"

#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune {
namespace {

/// The page and deck of the next visit.
struct Visit : Singleton<Visit> {
    // The defaults hold until ReplaceScene first runs; later entries find the values of the last
    // call.
    DeckMainSceneManager::BookKind _bookKind = DeckMainSceneManager::BookKind::kTop;
    uint32_t _deckUid = 0;
};

}  // namespace

void DeckMainSceneManager::ReplaceScene(BookKind bookKind, uint32_t deckUid) {
    Visit::Instance()._bookKind = bookKind;
    Visit::Instance()._deckUid = deckUid;
    Enter();
}

void DeckMainSceneManager::ReturnHome() {
    HomeSceneManager::ReplaceScene(FooterKind::kBook, HomeSceneBattleUI::ViewKind::kMain);
}

void DeckMainSceneManager::CreateSceneLayout() {
    _uiManager = WidgetManager::CreateTemplate<DeckMainSceneMainUIManager>("UI/Scenes/DeckMainScene/MainUI");
    _uiManager->Setup(Visit::Instance()._bookKind, Visit::Instance()._deckUid);
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

VELTRUNE_COMPONENT(DeckMainSceneManager);

}  // namespace veltrune
