/*
 * Builds the card book's entry screen, whose two buttons replace the scene with the deck screen or
 * the card list. CreateSceneLayout creates the main widget, the header and the footer, while Init
 * places the title and connects the buttons.
 */
#include "scenes/cards/book/card_book_scene_manager.h"

#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "scenes/cards/book/card_list_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"

namespace veltrune {

namespace {

constexpr int kBarDepth = 2;

}  // namespace

bool CardBookSceneMainUIManager::Init() {
    // If the base fails to initialise, the title and buttons are left untouched and the failure is
    // passed on.
    if (!SceneMainUIBase::Init()) return false;
    Header::SetTitlePosition(GetChildren("BG/Title"));
    SetButtonMotionAndCallback("BG/EditDeckButton",
                               [] { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kTop, 0); });
    SetButtonMotionAndCallback("BG/CardListButton", [] { CardListSceneManager::ReplaceScene(); });
    return true;
}

void CardBookSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate<CardBookSceneMainUIManager>("UI/Scenes/CardBookScene/CardBookScene");
    Header::Create(kBarDepth);
    Footer::Create(FooterKind::kNone, kBarDepth);
}

VELTRUNE_COMPONENT(CardBookSceneMainUIManager);
VELTRUNE_COMPONENT(CardBookSceneManager);

}  // namespace veltrune
