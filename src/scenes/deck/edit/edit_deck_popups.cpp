/*
 * Builds the popups of the deck editor from templates and wires their buttons. Notices just close,
 * while questions close first and then run the action of the chosen button, so that a following
 * popup or scene change starts after the close has ended. Texts that carry a number are filled in
 * before the popup opens. The save popup and the cancel button of the edit check both lead to the
 * deck book.
 */
#include "scenes/deck/edit/edit_deck_popups.h"

#include <cstdlib>

#include "framework/framework.h"
#include "scenes/deck/deck_main_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kFolder[] = "UI/Scenes/EditDeckScene/";

template <class T>
Ref<T> CreatePopup(const char* name) {
    return WidgetManager::CreateTemplate<T>(std::string(kFolder) + name);
}

void LeaveForDeckBook() { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kTop, 0); }

}  // namespace

bool EditDeckNoticePopup::Init() {
    // When the base refuses, no button is bound and the popup does not open; the caller gets
    // false.
    if (!PopupBase::Init()) return false;
    SetButtonMotionAndCallback("Popup/Button", [this] { Close(); });
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
    return true;
}

Ref<EditDeckAutoCreatePopup> EditDeckAutoCreatePopup::Create() {
    return CreatePopup<EditDeckAutoCreatePopup>("EditDeckAutoCreatePopup");
}

Ref<EditDeckCopyCreatePopup> EditDeckCopyCreatePopup::Create() {
    return CreatePopup<EditDeckCopyCreatePopup>("EditDeckCopyCreatePopup");
}

Ref<EditDeckCodeCreatePopup> EditDeckCodeCreatePopup::Create() {
    return CreatePopup<EditDeckCodeCreatePopup>("EditDeckCodeCreatePopup");
}

Ref<EditDeckNotPossCreatePopup> EditDeckNotPossCreatePopup::Create(int notPossNum) {
    const auto popup = CreatePopup<EditDeckNotPossCreatePopup>("EditDeckNotPossCreatePopup");
    if (popup) popup->Init(notPossNum);
    return popup;
}

void EditDeckNotPossCreatePopup::Init(int notPossNum) {
    // The number goes in first, because the Init of the notice opens the popup.
    ReplaceTextPlaceholder("Popup/Label", "##NUM##", fmt::to_string(notPossNum));
    EditDeckNoticePopup::Init();
}

Ref<EditDeckCardOverPopup> EditDeckCardOverPopup::Create() {
    return CreatePopup<EditDeckCardOverPopup>("EditDeckCardOverPopup");
}

bool EditDeckCardOverPopup::Init() {
    ReplaceTextPlaceholder("Popup/Label", "##NUM##", fmt::to_string(SettingMax::kDeckCard));
    return EditDeckNoticePopup::Init();
}

// Wires both buttons to close the popup and then run their action. The consent callback is looked
// up at the tap, so callers may set it after Create has returned; the cancel action is fixed here.
void EditDeckQuestionPopup::BindButtons(Action cancelAction) {
    const auto closeThen = [this](const Action& action) {
        // A second tap while the popup closes is dropped, so it cannot replace the action already
        // chosen.
        if (!IsOpen()) return;
        SetCloseEndCallback(action);
        Close();
    };
    SetButtonMotionAndCallback("Popup/ConsentButton", [this, closeThen] { closeThen(_consentButtonCallback); });
    SetButtonMotionAndCallback(
        "Popup/CancelButton", [closeThen, cancelAction] { closeThen(cancelAction); },
        SoundEffectDefine::kNegativeTouch);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

Ref<EditDeckNumCheckPopup> EditDeckNumCheckPopup::Create(unsigned deckCardNum) {
    const auto popup = CreatePopup<EditDeckNumCheckPopup>("EditDeckNumCheckPopup");
    if (popup) popup->Init(deckCardNum);
    return popup;
}

void EditDeckNumCheckPopup::Init(unsigned deckCardNum) {
    _deckCardNum = deckCardNum;
    // The cast to int lets the difference go below zero. Were the battle size 40, 38 cards would
    // give -2 and the text for 2 too few, and 43 cards would give 3 and the text for 3 too many.
    // CheckDeckStatus opens this popup only when the two differ.
    const int difference = static_cast<int>(deckCardNum) - SettingMax::kBattleDeckCard;
    ReplaceTextString("Popup/CautionLabel", fmt::format("デッキ枚数が{}{}", std::abs(difference),
                                                        difference >= 0 ? "枚多いです｡" : "枚少ないです｡"));
    BindButtons();
    Open();
}

Ref<EditDeckNotPossPopup> EditDeckNotPossPopup::Create(int notPossNum) {
    const auto popup = CreatePopup<EditDeckNotPossPopup>("EditDeckNotPossPopup");
    if (popup) popup->Init(notPossNum);
    return popup;
}

void EditDeckNotPossPopup::Init(int notPossNum) {
    _notPossNum = notPossNum;
    ReplaceTextString("Popup/CautionLabel", fmt::format("{}枚入っています｡", notPossNum));
    BindButtons();
    Open();
}

Ref<EditDeckEditCheckPopup> EditDeckEditCheckPopup::Create() {
    return CreatePopup<EditDeckEditCheckPopup>("EditDeckEditCheckPopup");
}

bool EditDeckEditCheckPopup::Init() {
    if (!PopupBase::Init()) return false;
    // Here cancel is the button that leaves for the deck book; consent runs whatever the caller
    // has set.
    BindButtons(LeaveForDeckBook);
    Open();
    return true;
}

void EditDeckEditCheckPopup::SetConsentButtonEnabled(bool enabled) const {
    SetButtonEnabled("Popup/ConsentButton", enabled);
}

Ref<EditDeckSavePopup> EditDeckSavePopup::Create() { return CreatePopup<EditDeckSavePopup>("EditDeckSavePopup"); }

bool EditDeckSavePopup::Init() {
    if (!PopupBase::Init()) return false;
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&EditDeckSavePopup::ConsentButtonCallback));
    SetLayerAllChildren(LayerKind::kUI2);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
    // The back key takes the same way out as the button, so both end in the deck book.
    SetBackKeyCallback(Bind(&EditDeckSavePopup::ConsentButtonCallback));
    return true;
}

void EditDeckSavePopup::ConsentButtonCallback() {
    // Button and back key share this method, and the check lets only the first of them act while
    // the popup is open.
    if (!IsOpen()) return;
    SetCloseEndCallback(LeaveForDeckBook);
    Close();
}

VELTRUNE_COMPONENT(EditDeckAutoCreatePopup);
VELTRUNE_COMPONENT(EditDeckCopyCreatePopup);
VELTRUNE_COMPONENT(EditDeckCodeCreatePopup);
VELTRUNE_COMPONENT(EditDeckNotPossCreatePopup);
VELTRUNE_COMPONENT(EditDeckCardOverPopup);
VELTRUNE_COMPONENT(EditDeckNumCheckPopup);
VELTRUNE_COMPONENT(EditDeckNotPossPopup);
VELTRUNE_COMPONENT(EditDeckEditCheckPopup);
VELTRUNE_COMPONENT(EditDeckSavePopup);

}  // namespace veltrune
