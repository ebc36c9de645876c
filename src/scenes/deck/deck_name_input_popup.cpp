/*
 * Asks for a deck name, has it checked and saves it. Consent cleans the input and sends it to
 * WordManager; on approval a stored deck is asked to update its name, while without one the name
 * only goes to the callback. While requests run, _isSending blocks a second consent and the back
 * key is off, so each way out has to turn the key on again. Follow-up popups open from close-end
 * callbacks, once the popup before them has closed.
 */
#include "scenes/deck/deck_name_input_popup.h"

#include "data/user/user_deck.h"
#include "engine/base/unicode.h"
#include "engine/ui/input_field.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/string_extension.h"
#include "net/word_manager.h"

namespace veltrune {
namespace {

constexpr char kInput[] = "Popup/DeckNameBase/InputLabel";
constexpr float kMessageZ = -500;

void SetSceneInput(bool touch, bool backKey) {
    if (const auto scene = SceneBase::GetInstance()) scene->SetIsTouchActive(touch, backKey);
}

}  // namespace

// Returns a popup that is not open yet, or null after destroying it if Init fails. The caller sets
// the update callback and calls Open, as the retry after a refused name does.
Ref<DeckNameInputPopup> DeckNameInputPopup::Create(uint32_t deckUid, const std::string& deckName) {
    const auto popup = WidgetManager::CreateTemplate<DeckNameInputPopup>("UI/Scenes/DeckMainScene/DeckNameInputPopup");
    if (popup && !popup->Init(deckUid, deckName)) {
        popup->DestroySceneObject();
        return nullptr;
    }
    return popup;
}

bool DeckNameInputPopup::Init(uint32_t deckUid, const std::string& deckName) {
    if (!PopupBase::Init()) return false;
    _deckUid = deckUid;
    _originDeckName = deckName;
    // A stored deck's own name wins over the name passed in; deckUid 0 means no stored deck and
    // keeps the passed one.
    if (deckUid != 0) {
        if (const auto deck = UserDeck::Instance().TryGetValue(deckUid)) _originDeckName = deck->_name;
    }
    DeckNameInput();
    SetButtonMotionAndCallback("Popup/CancelButton", [this] { Close(); }, SoundEffectDefine::kNegativeTouch);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return true;
}

void DeckNameInputPopup::DeckNameInput() {
    _inputField = GetChildren<InputField>(kInput);
    if (!_inputField) return;
    _inputField->SetValue(_originDeckName, false);
    _inputField->SetDefaultText(_originDeckName);
    // Runs on each change, so Consent reads text that has already gone through EscapeEmoji.
    _inputField->onChange.Add([this] { _inputField->SetValue(TextUtils::EscapeEmoji(_inputField->Value()), false); });
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&DeckNameInputPopup::Consent));
}

void DeckNameInputPopup::Consent() {
    if (_isSending || !IsOpen()) return;
    _inputDeckName = TextUtils::RemoveBBCode(_inputField ? _inputField->Value() : std::string());
    // Tested after the tags are removed, so input of tags alone also falls back to the name the
    // popup started with.
    if (_inputDeckName.empty()) _inputDeckName = _originDeckName;
    // Refused without a request, by the same path as a word the check rejects.
    if (HasHiddenCharacter(_inputDeckName)) return DeckNameErrorCallback(WordFlg::kNgword);
    _isSending = true;
    SetSceneInput(true, false);

    const Ref<DeckNameInputPopup> self(this);
    const auto onSafe = [self] {
        // With the popup gone, its own callbacks cannot turn the back key on again, so it is done
        // here.
        if (!self) return SetSceneInput(true, true);
        const auto deck = self->_deckUid != 0 ? UserDeck::Instance().TryGetValue(self->_deckUid) : nullptr;
        if (!deck) return self->DeckNameUpdateSuccessCallback();
        deck->UpdateDeckNameRequest(self->_inputDeckName, [self] {
            if (self) {
                self->DeckNameUpdateSuccessCallback();
            } else {
                SetSceneInput(true, true);
            }
        });
    };
    const auto onRefused = [self](WordFlg flg) {
        if (self) {
            self->DeckNameErrorCallback(flg);
        } else {
            SetSceneInput(true, true);
        }
    };
    WordManager::WordCheckRequest(_inputDeckName, WordManager::WordKind::kDeckName, onSafe, onRefused);
}

void DeckNameInputPopup::DeckNameUpdateSuccessCallback() {
    SetSceneInput(true, true);
    const auto scene = SceneBase::GetInstance();
    const LayerKind layer = scene ? scene->GetFrontPopupLayer() : LayerKind::kUI;
    // Copies: the popup is gone by the time its close has ended.
    SetCloseEndCallback([deckUid = _deckUid, name = _inputDeckName, callback = _deckNameUpdateCallback, layer] {
        // The stored name wins if the deck is found, so the callback gets what UserDeck now holds;
        // otherwise it gets the name entered here.
        std::string saved = name;
        if (deckUid != 0) {
            if (const auto deck = UserDeck::Instance().TryGetValue(deckUid)) saved = deck->_name;
        }
        if (callback) callback(saved);
        if (const auto end = DeckNameInputEndPopup::Create()) end->SetLayerAllChildren(layer);
    });
    _isSending = false;
    Close();
}

void DeckNameInputPopup::DeckNameErrorCallback(WordFlg wordFlg) {
    SetSceneInput(true, true);
    _isSending = false;
    if (wordFlg == WordFlg::kNgword) {
        // Closing leads to the message, and closing that leads to a new input popup with the same
        // callback. It starts from the old name, so the refused text is not kept. Other flags just
        // close the popup.
        SetCloseEndCallback([deckUid = _deckUid, name = _originDeckName, callback = _deckNameUpdateCallback] {
            const auto message = CommonPopup::Create("使用できない文字列が\n含まれています。");
            message->SetCloseButtonValue(WidgetCommonSprite::_redButton, WidgetCommonColor::_redButton, "閉じる");
            message->SetLocalPositionZ(kMessageZ);
            message->SetCloseEndCallback([deckUid, name, callback] {
                const auto again = DeckNameInputPopup::Create(deckUid, name);
                if (!again) return;
                again->SetDeckNameUpdateCallback(callback);
                again->Open();
            });
            message->Open();
        });
    }
    Close();
}

Ref<DeckNameInputEndPopup> DeckNameInputEndPopup::Create() {
    return WidgetManager::CreateTemplate<DeckNameInputEndPopup>("UI/Scenes/DeckMainScene/DeckNameInputEndPopup");
}

bool DeckNameInputEndPopup::Init() {
    if (!PopupBase::Init()) return false;
    SetButtonMotionAndCallback("Popup/ConsentButton", [this] { Close(); });
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    // Opens itself, while the input popup waits for its creator to call Open.
    Open();
    return true;
}

VELTRUNE_COMPONENT(DeckNameInputPopup);
VELTRUNE_COMPONENT(DeckNameInputEndPopup);

}  // namespace veltrune
