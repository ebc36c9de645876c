/*
 * Takes a player name through input, checks, confirmation and saving. The input popup closes
 * first, and its close callback passes a NameEntry to Check, which refuses the name or sends it to
 * the word check. Confirm then opens the second popup, which saves the name; its cancel action
 * reopens the input with the same name and callbacks. The back key is disabled before each of the
 * two requests.
 */
#include "scenes/startup/player_name_popups.h"

#include "data/user/user_data.h"
#include "engine/base/unicode.h"
#include "engine/ui/input_field.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "net/word_manager.h"
#include "scenes/startup/title_scene_manager.h"

namespace veltrune {

namespace {

/// All that outlives the input popup.
struct NameEntry {
    std::string name;
    PlayerNameInputPopup::InputCategory category;
    // Receives the WordFlg that tells why the name was refused.
    PlayerNameInputPopup::ResultCallback onRefused;
    // Runs after the name has been saved and the confirmation popup has closed.
    Action onSaved;
};

void ReopenInput(const NameEntry& entry) {
    const auto popup = PlayerNameInputPopup::Create(entry.name, entry.category);
    popup->SetOKButtonCallback(entry.onRefused);
    popup->SetCheckOKButtonCallback(entry.onSaved);
    popup->Open();
}

void Confirm(const NameEntry& entry) {
    // Undoes the lock that Check set for the word request.
    TitleSceneManager::SetBackKeyEnable(true);
    const auto popup = PlayerNameCheckPopup::Create(entry.name);
    popup->SetOKButtonCallback(entry.onSaved);
    popup->SetCancelButtonCallback([entry] { ReopenInput(entry); });
    popup->Open();
}

void Check(const NameEntry& entry) {
    // Both local checks come before the back key is disabled, so a refusal here leaves the key as
    // it was.
    if (StringExtension::IsNullOrWhiteSpace(entry.name)) return Call(entry.onRefused, WordFlg::kEmpty);
    // The server refuses them too; this spares the player the wait.
    if (HasHiddenCharacter(entry.name)) return Call(entry.onRefused, WordFlg::kNgword);
    TitleSceneManager::SetBackKeyEnable(false);
    WordManager::WordCheckRequest(
        entry.name, WordManager::WordKind::kUserName, [entry] { Confirm(entry); }, entry.onRefused);
}

}  // namespace

Ref<PlayerNameInputPopup> PlayerNameInputPopup::Create(const std::string& playerName, InputCategory cate) {
    const auto popup = WidgetManager::CreateTemplate<PlayerNameInputPopup>("UI/Scenes/TitleScene/PlayerNameInputPopup");
    popup->Setup(playerName, cate);
    return popup;
}

void PlayerNameInputPopup::Setup(const std::string& playerName, InputCategory cate) {
    _nowCategory = cate;
    _inputField = GetChildren<InputField>("Popup/InputFrame");
    _inputField->SetValue(playerName);
    // Each change is written back through EscapeEmoji, so the value that the OK button reads has
    // already been escaped.
    _inputField->onChange.Add([this] { _inputField->SetValue(TextUtils::EscapeEmoji(_inputField->Value())); });
    ReplaceTextString("Popup/OKButton/Value", cate == InputCategory::kNew ? "決定" : "変更");
    SetButtonMotionAndCallback("Popup/CancelButton", [this] { Close(); });
}

void PlayerNameInputPopup::SayWhy(const std::string& why) { ReplaceTextString("Popup/Label", why); }

void PlayerNameInputPopup::SetOKButtonCallback(ResultCallback callback) {
    SetButtonMotionAndCallback("Popup/OKButton", [this, callback] {
        // `_checkOKButtonCallback` is read at the press and not when this callback is set, so
        // ReopenInput may set it afterwards.
        const NameEntry entry{TextUtils::RemoveBBCode(_inputField->Value()), _nowCategory, callback,
                              _checkOKButtonCallback};
        // Only stored here; CallbackClose runs it. The cancel button closes without setting it, so
        // no check starts.
        _closeCallback = [entry] { Check(entry); };
        Close();
    });
}

void PlayerNameInputPopup::CallbackClose() {
    Call(_closeCallback);
    PopupBase::CallbackClose();
}

Ref<PlayerNameCheckPopup> PlayerNameCheckPopup::Create(const std::string& userName) {
    const auto popup = WidgetManager::CreateTemplate<PlayerNameCheckPopup>("UI/Scenes/TitleScene/PlayerNameCheckPopup");
    popup->_userName = userName;
    popup->ReplaceTextString("Popup/UserName/Value", userName);
    popup->SetButtonMotionAndCallback("Popup/CancelButton", [popup] { popup->Close(); });
    return popup;
}

void PlayerNameCheckPopup::SetOKButtonCallback(Action action) {
    SetButtonMotionAndCallback("Popup/OKButton", [this, action] {
        // An empty name sends no request, and the popup stays open.
        if (_userName.empty()) return;
        TitleSceneManager::SetBackKeyEnable(false);
        // The popup stays open during the request. `action` is stored only once the name has been
        // saved, so closing earlier does not run it.
        UserData::Instance().SetPlayerNameRequest(_userName, Bind([this, action] {
                                                      _closeCallback = action;
                                                      Close();
                                                  }));
    });
}

void PlayerNameCheckPopup::CallbackClose() {
    Call(_closeCallback);
    PopupBase::CallbackClose();
}

VELTRUNE_COMPONENT(PlayerNameInputPopup);
VELTRUNE_COMPONENT(PlayerNameCheckPopup);

}  // namespace veltrune
