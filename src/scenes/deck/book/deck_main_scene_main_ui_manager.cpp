/*
 * Runs the deck book as three pages inside one scene: the list of decks, the menu for a new deck
 * and the menu of one deck. Init attaches and wires the pages, hides them and opens the one named
 * by `_bookKind`. From then on the pages' callbacks change `_bookKind`, and CurrentPage translates
 * it into the page that opening, closing and the opened state refer to. The scene's own back
 * button is shown only with the top page.
 */
#include "scenes/deck/book/deck_main_scene_main_ui_manager.h"

#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/book/deck_main_top_ui.h"
#include "scenes/deck/book/deck_menu_ui.h"
#include "scenes/deck/create/create_new_deck_menu_ui.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

// Only stores the values. It has to run before Init, which picks the first page from them.
void DeckMainSceneMainUIManager::Setup(BookKind bookKind, uint32_t deckUid) {
    _bookKind = bookKind;
    _deckUid = deckUid;
}

bool DeckMainSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;

    _topUI = GetChildren("TopUI").AddComponent<DeckMainTopUI>();
    _topUI->Setup();
    // Each page starts hidden; the last step of Init opens just one of them.
    _topUI->SetActive(false);
    _topUI->SetUIChangeButtonCallback(0, Bind(&DeckMainSceneMainUIManager::CreateNewDeckButtonCallback));
    _topUI->SetTableCellCallback(Bind(&DeckMainSceneMainUIManager::DeckCellCallback));

    _createNewDeckMenuUI = GetChildren("CreateNewDeckMenuUI").AddComponent<CreateNewDeckMenuUI>();
    _createNewDeckMenuUI->Setup();
    _createNewDeckMenuUI->SetActive(false);
    // Both menus share this callback, so returning from either leads to the top page.
    _createNewDeckMenuUI->SetReturnButtonCallback(Bind(&DeckMainSceneMainUIManager::ReturnButtonCallback));

    _deckMenuUI = GetChildren("DeckMenuUI").AddComponent<DeckMenuUI>();
    _deckMenuUI->Setup();
    _deckMenuUI->SetActive(false);
    _deckMenuUI->SetReturnButtonCallback(Bind(&DeckMainSceneMainUIManager::ReturnButtonCallback));
    _deckMenuUI->SetCheckButtonCallback(Bind(&DeckMainSceneMainUIManager::CheckButtonCallback));
    _deckMenuUI->SetDeleteButtonCallback(Bind(&DeckMainSceneMainUIManager::DeckDeleteButtonCallback));

    SetButtonMotionAndCallback("BackButton", Action(&DeckMainSceneManager::ReturnHome),
                               SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("DescriptionButton", Action([] {
                                   TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kBookDeck);
                               }));
    // The menus bring their own return button to the top page, so the button that leaves for home
    // is hidden with them.
    if (_bookKind != BookKind::kTop) SetActiveReturnButton(false);

    if (_bookKind == BookKind::kDeckMenu) {
        const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
        // A deck menu asked for with a missing or empty deck becomes the menu for a new deck.
        // `_bookKind` itself is changed, so that CurrentPage agrees with what is shown.
        if (!deck || deck->IsEmpty()) {
            _bookKind = BookKind::kCreateNewDeckMenu;
        } else {
            // The menu must know its deck before PageOpen shows it.
            _deckMenuUI->SetDeckUid(_deckUid);
        }
    }
    // The first page fades in; later changes go through ChangePage and slide.
    PageOpen(PageAnimationKind::kFade);
    return true;
}

DeckMainSceneLayoutInterface* DeckMainSceneMainUIManager::CurrentPage() const {
    switch (_bookKind) {
        case BookKind::kTop: return _topUI.Get();
        case BookKind::kCreateNewDeckMenu: return _createNewDeckMenuUI.Get();
        case BookKind::kDeckMenu: return _deckMenuUI.Get();
        // The card check has no page of its own, because CheckButtonCallback shows the cards in a
        // popup. The result is null, which the callers test for.
        case BookKind::kDeckCardCheck: break;
    }
    return nullptr;
}

void DeckMainSceneMainUIManager::PageOpen(PageAnimationKind kind) {
    // Needed because PageClose switches this whole object off at its end.
    SetActive(true);
    if (DeckMainSceneLayoutInterface* page = CurrentPage()) page->PageOpen(kind);
}

void DeckMainSceneMainUIManager::PageClose(PageAnimationKind kind, Action callback) {
    DeckMainSceneLayoutInterface* page = CurrentPage();
    if (!page) return;
    // The caller's callback runs while this object is still active; only then is it switched off.
    page->PageClose(kind, Bind([this, callback] {
                        Call(callback);
                        SetActive(false);
                    }));
}

bool DeckMainSceneMainUIManager::IsOpened() const {
    const DeckMainSceneLayoutInterface* page = CurrentPage();
    // Without a current page the answer is false.
    return page && page->IsOpened();
}

void DeckMainSceneMainUIManager::SetActiveReturnButton(bool flg) const { GetChildren("BackButton").SetActive(flg); }

// Opens the new page only; the one being left is not closed here.
void DeckMainSceneMainUIManager::ChangePage(BookKind bookKind) {
    _bookKind = bookKind;
    PageOpen(PageAnimationKind::kSlide);
}

void DeckMainSceneMainUIManager::CreateNewDeckButtonCallback() {
    SetActiveReturnButton(false);
    ChangePage(BookKind::kCreateNewDeckMenu);
}

void DeckMainSceneMainUIManager::DeckCellCallback(uint32_t deckUid) {
    SetActiveReturnButton(false);
    const auto deck = UserDeck::Instance().TryGetValue(deckUid);
    // An empty slot leads to the menu for a new deck. `_deckUid` and the deck menu then keep their
    // earlier values.
    if (!deck || deck->IsEmpty()) return ChangePage(BookKind::kCreateNewDeckMenu);
    _deckUid = deckUid;
    // Given before the page changes, so that the menu opens with the touched deck and not the one
    // before.
    _deckMenuUI->SetDeckUid(deckUid);
    ChangePage(BookKind::kDeckMenu);
}

void DeckMainSceneMainUIManager::CheckButtonCallback(uint32_t deckUid) {
    // The 0 means no prebuilt deck, and `true` sets apart the copies the player lacks. The popup
    // lies over the menu, so the page stays the same.
    DeckCardListPopup::Create(deckUid, 0, true, DeckCardListPopup::DeckCardSceneType::kDeckMain);
}

void DeckMainSceneMainUIManager::ReturnButtonCallback() {
    SetActiveReturnButton(true);
    ChangePage(BookKind::kTop);
}

// Goes to the top page as the return button does, rather than staying on a menu whose deck was
// deleted.
void DeckMainSceneMainUIManager::DeckDeleteButtonCallback() {
    SetActiveReturnButton(true);
    ChangePage(BookKind::kTop);
}

VELTRUNE_COMPONENT(DeckMainSceneMainUIManager);

}  // namespace veltrune
