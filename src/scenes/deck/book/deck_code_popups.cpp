/*
 * Lets a player share a deck as a text code and make a deck from a code received. On the giving
 * side, DeckCodePopup puts its code on the clipboard and opens DeckCodeCopiedPopup. On the
 * receiving side, DeckCodeInputPopup sends the text through UserDeck; a new deck leads to
 * DeckCodeInputEndPopup and from there to the editor, and the other outcomes close the input and
 * bring up DeckCodeEmptyPopup. Popups that need no data are wired and opened in Init, the others
 * after their template is created.
 */
#include "scenes/deck/book/deck_code_popups.h"

#include "data/user/user_deck.h"
#include "engine/platform/device.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "framework/framework.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"

namespace veltrune {
namespace {

// Loads the template called `name` from the folder of the deck scene and puts all of it on the
// main UI layer. It does not open the popup.
template <class T>
Ref<T> CreatePopup(const char* name) {
    const auto popup = WidgetManager::CreateTemplate<T>(std::string("UI/Scenes/DeckMainScene/") + name);
    popup->GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return popup;
}

}  // namespace

Ref<DeckCodePopup> DeckCodePopup::Create(const std::string& code) {
    const auto popup = CreatePopup<DeckCodePopup>("DeckCodePopup");
    popup->Setup(code);
    popup->Open();
    return popup;
}

void DeckCodePopup::Setup(const std::string& code) {
    // Kept in the popup because the copy button needs it later, when the argument is gone.
    _code = code;
    ReplaceTextString("Popup/CodeBase/Label", _code);
    SetCloseButton();
    SetButtonMotionAndCallback("Popup/CopyButton", Bind([this] {
                                   Device::SetClipboard(_code);
                                   DeckCodeCopiedPopup::Create(_code)->Open();
                               }));
}

Ref<DeckCodeCopiedPopup> DeckCodeCopiedPopup::Create(const std::string& deckCode) {
    const auto popup = CreatePopup<DeckCodeCopiedPopup>("DeckCodeCopiedPopup");
    // Only the placeholder is replaced, so the sentence around the code stays that of the
    // template.
    popup->ReplaceTextPlaceholder("Popup/Label", "{0}", deckCode);
    popup->SetCloseButton();
    return popup;
}

Ref<DeckCodeInputPopup> DeckCodeInputPopup::Create() { return CreatePopup<DeckCodeInputPopup>("DeckCodeInputPopup"); }

bool DeckCodeInputPopup::Init() {
    if (!PopupBase::Init()) return false;
    _connectFlg = false;
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&DeckCodeInputPopup::Send));
    SetButtonMotionAndCallback("Popup/CancelButton", Bind(&DeckCodeInputPopup::Close));
    Open();
    return true;
}

void DeckCodeInputPopup::Send() {
    const auto input = GetChildren<InputField>("Popup/CodeBase/Label");
    if (!input) return;
    const std::string text = input->Value();
    // An empty field sends nothing and leaves the popup as it is. The flag stays set after the
    // first request, so a second tap while the reply is awaited cannot ask for another deck.
    if (text.empty() || _connectFlg) return;
    _connectFlg = true;
    // The first callback receives the deck's row; the other two both end in ShowEmpty, so the
    // player sees the same message for either.
    UserDeck::Instance().CreateFromDeckCodeRequest(text, Bind([this](const UserDeck::RowPtr& deck) {
                                                       // Without a free slot the server makes nothing, and the code
                                                       // cannot be used now.
                                                       if (deck->_uId == 0) return ShowEmpty();
                                                       DeckCodeInputEndPopup::Create(deck->GetDeckClass(), deck->_uId);
                                                   }),
                                                   Bind(&DeckCodeInputPopup::ShowEmpty),
                                                   Bind(&DeckCodeInputPopup::ShowEmpty));
}

void DeckCodeInputPopup::ShowEmpty() {
    // Set before Close, so that the message appears only once this popup has gone. The lambda
    // captures nothing and so does not depend on this popup.
    SetCloseEndCallback([] { DeckCodeEmptyPopup::Create(); });
    Close();
}

Ref<DeckCodeInputEndPopup> DeckCodeInputEndPopup::Create(CardClass cls, uint32_t deckUid) {
    const auto popup = CreatePopup<DeckCodeInputEndPopup>("DeckCodeInputEndPopup");
    popup->Setup(cls, deckUid);
    return popup;
}

void DeckCodeInputEndPopup::Setup(CardClass cls, uint32_t deckUid) {
    _class = cls;
    _deckUid = deckUid;
    // One action shared by the button, the back key and a touch on the mask around the popup.
    const Action onClose = Bind(&DeckCodeInputEndPopup::CallbackOnClose);
    SetButtonMotionAndCallback("Popup/ConsentButton", onClose);
    // The deck exists now: whichever way the player leaves, it is to the editor.
    SetBackKeyCallback(onClose);
    SetOnClickMaskCallback(onClose);
    Open();
}

void DeckCodeInputEndPopup::CallbackOnClose() const {
    // Replaces the whole scene, so the popup is not closed separately. The class and the key were
    // stored by Setup for this moment.
    EditDeckSceneManager::ReplaceScene(_class, _deckUid, EditDeckSceneManager::EditDeckAutoStatus::kDeckCode);
}

Ref<DeckCodeEmptyPopup> DeckCodeEmptyPopup::Create() { return CreatePopup<DeckCodeEmptyPopup>("DeckCodeEmptyPopup"); }

bool DeckCodeEmptyPopup::Init() {
    // If the base fails, nothing is wired and the popup does not open.
    if (!PopupBase::Init()) return false;
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&DeckCodeEmptyPopup::Close));
    Open();
    return true;
}

VELTRUNE_COMPONENT(DeckCodePopup);
VELTRUNE_COMPONENT(DeckCodeCopiedPopup);
VELTRUNE_COMPONENT(DeckCodeInputPopup);
VELTRUNE_COMPONENT(DeckCodeInputEndPopup);
VELTRUNE_COMPONENT(DeckCodeEmptyPopup);

}  // namespace veltrune
