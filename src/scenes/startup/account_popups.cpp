/*
 * Shows the transfer id and password, and runs a password change as a chain of popups in which one
 * closes before the next opens. The text goes from the input field through ChangePassword to the
 * server, and the outcome message leads back to the account popup on success or to the input popup
 * on refusal. DataManager holds the password that both popups show; it is updated only once the
 * server has reported a change.
 */
#include "scenes/startup/account_popups.h"

#include "data/data_manager.h"
#include "engine/ui/input_field.h"
#include "framework/framework.h"
#include "net/http_manager.h"

namespace veltrune {

namespace {

std::string StoredPassword() {
    DataManager::Instance().CheckPassword();
    return DataManager::Instance().GetPassword();
}

void OpenPasswordInput() { PasswordInputPopup::Create()->Open(); }

// Success returns to the account popup, which is built anew and so reads the password just stored.
// Refusal reopens the input, which starts from the stored password and not from the refused text.
void TellOutcome(bool isChanged) {
    if (isChanged) {
        OpenMessagePopup("パスワードの変更が完了しました。", AccountPopup::Create);
    } else {
        OpenMessagePopup("パスワードは6文字以上、12文字以内の\n半角英数字で入力してください。", OpenPasswordInput);
    }
}

void ChangePassword(const std::string& password) {
    if (password.empty()) return TellOutcome(false);
    // The password already held needs no request: the player gets the same message as for a real
    // change.
    if (password == StoredPassword()) return TellOutcome(true);
    const auto onReply = [password](const Json& reply) {
        // A reply whose `change` is 0 counts as a refusal, and the stored password stays as it is.
        const bool isChanged = NumberAt(reply, "change") != 0;
        if (isChanged) DataManager::Instance().UpdatePassword(password);
        TellOutcome(isChanged);
        return true;
    };
    HttpManager::Instance().PostWithLoading("/user/pass_conf.php", {{"password", password}}, onReply);
}

}  // namespace

Ref<AccountPopup> AccountPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<AccountPopup>("UI/Account/AccountPopup");
    popup->Setup();
    popup->Open();
    return popup;
}

void AccountPopup::Setup() {
    DataManager::Instance().CheckPlayerId();
    const std::string playerId = DataManager::Instance().GetPlayerId();
    ReplaceTextString("Popup/PlayerID/Value", playerId);
    ReplaceTextString("Popup/Password/Value", StoredPassword());
    SetButtonMotionAndCallback("Popup/Password/ChangeButton", [this] { CloseThen(OpenPasswordInput); });
    SetUpTransfer(playerId, Create);
}

Ref<PasswordInputPopup> PasswordInputPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<PasswordInputPopup>("UI/Account/PasswordInputPopup");
    popup->Setup();
    return popup;
}

void PasswordInputPopup::Setup() {
    GetChildren<InputField>("Popup/InputFrame")->SetValue(StoredPassword());
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { CloseThen(AccountPopup::Create); });
    SetButtonMotionAndCallback("Popup/ChangeButton", [this] {
        // The text is read while the popup still exists: the capture copies it into the action,
        // which runs after the close.
        CloseThen([password = InputAt("Popup/InputFrame")] { ChangePassword(password); });
    });
}

VELTRUNE_COMPONENT(AccountPopup);
VELTRUNE_COMPONENT(PasswordInputPopup);

}  // namespace veltrune
