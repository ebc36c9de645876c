/*
 * Leads the player through taking over another account: the typed id and password, the check of
 * the account found, a last check of the account being given up, and the transfer itself. The id
 * and password are handed on by value from step to step, and each step closes its popup before the
 * next one starts. The last check is left out where this device has no account known to the
 * server, as nothing would be replaced. A retry action travels along so that a refusal can lead
 * back to a fitting screen.
 */
#include "scenes/startup/transfer_popups.h"

#include "data/data_manager.h"
#include "framework/framework.h"
#include "net/http_manager.h"
#include "scenes/startup/account_popups.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {

namespace {

constexpr int kNoticeRise = 10;

// The input popup stays open beneath the notice, so what was typed can be corrected.
void OpenNoticeOnTop(const std::string& text) {
    const auto notice = CommonPopup::Create(text);
    notice->SetDepth(kNoticeRise);
    notice->Open();
}

std::string OwnPlayerId() {
    DataManager::Instance().CheckPlayerId();
    return DataManager::Instance().GetPlayerId();
}

/// Whether the server knows an account of this device, which a transfer would replace.
bool HasOwnAccount() { return !OwnPlayerId().empty() && !DataManager::Instance().IsUnknownToServer(); }

// The reply's name and rank describe this device's own account, while the id and password handed
// to the popup still belong to the account to take over.
void RequestLastCheck(const std::string& playerId, const std::string& password) {
    HttpManager::Instance().PostWithLoading("/transfer/last_check.php", Json::object(), [=](const Json& reply) {
        const auto popup = TransferLastCheckPopup::Create(TextOf(reply.at("name")), TextOf(reply.at("rank")));
        popup->SetPlayerId(playerId);
        popup->SetPassword(password);
        popup->Open();
        return true;
    });
}

// The returned action holds copies, so it can run after the popup that supplied them has closed.
Action Transfer(const std::string& playerId, const std::string& password, Action retry) {
    return [=] { DataManager::Instance().UserTransferRequest(playerId, password, retry); };
}

}  // namespace

void TransferInputPopup::SetUpTransfer(const std::string& ownPlayerId, Action retry) {
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); });
    SetButtonMotionAndCallback("Popup/TransferButton", [this, ownPlayerId, retry] {
        const std::string playerId = InputAt("Popup/InputPlayerID");
        const std::string password = InputAt("Popup/InputPassword");
        if (playerId.empty() || password.empty()) {
            return OpenNoticeOnTop("プレイヤーID、またはパスワードに\n未入力があります。");
        }
        // TransferPopup passes an empty own id. That can never match here, because an empty input
        // has already been turned away above.
        if (playerId == ownPlayerId) {
            return OpenNoticeOnTop(
                "プレイヤーIDが現在のアカウントと同一です。\nもう一度ご確認の上、入力してください。");
        }
        CloseThen([=] { DataManager::Instance().UserTransferCheckRequest(playerId, password, retry); });
    });
}

Ref<TransferPopup> TransferPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<TransferPopup>("UI/Account/TransferPopup");
    // Passing Create as the retry brings the fields up again after a refusal.
    popup->SetUpTransfer("", Create);
    popup->Open();
    return popup;
}

void TransferQuestionPopup::ShowAccount(const std::string& playerId, const std::string& name, const std::string& rank) {
    ReplaceTextPlaceholder("Popup/DataLabel", "##PLAYER_ID##", playerId);
    ReplaceTextPlaceholder("Popup/DataLabel", "##RANK##", rank);
    // Last, as a name may look like a placeholder.
    ReplaceTextPlaceholder("Popup/DataLabel", "##NAME##", name);
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); });
    // The account is looked up when the popup has closed, not when it is built, so the choice
    // follows the state at that moment.
    SetCloseEndCallback([] {
        if (HasOwnAccount()) {
            AccountPopup::Create();
        } else {
            TransferPopup::Create();
        }
    });
}

Ref<TransferCheckPopup> TransferCheckPopup::Create(const std::string& playerId, const std::string& password,
                                                   const std::string& name, const std::string& rank) {
    const auto popup = WidgetManager::CreateTemplate<TransferCheckPopup>("UI/Account/TransferCheckPopup");
    popup->_playerId = playerId;
    popup->_password = password;
    popup->ShowAccount(playerId, name, rank);
    popup->SetButtonMotionAndCallback("Popup/TransferButton", [popup] { popup->OnTransfer(); });
    return popup;
}

void TransferCheckPopup::OnTransfer() {
    if (_playerId.empty() || _password.empty()) return;
    // Without an own account there is nothing more to confirm, and a refusal leads back to the
    // transfer fields.
    if (!HasOwnAccount()) return CloseThen(Transfer(_playerId, _password, TransferPopup::Create));
    CloseThen([playerId = _playerId, password = _password] { RequestLastCheck(playerId, password); });
}

Ref<TransferLastCheckPopup> TransferLastCheckPopup::Create(const std::string& name, const std::string& rank) {
    const auto popup = WidgetManager::CreateTemplate<TransferLastCheckPopup>("UI/Account/TransferLastCheckPopup");
    // The id shown is this device's own. The members _playerId and _password stay empty until the
    // caller sets them, and OnTransfer does nothing until then.
    popup->ShowAccount(OwnPlayerId(), name, rank);
    popup->SetButtonMotionAndCallback("Popup/TransferButton", [popup] { popup->OnTransfer(); });
    return popup;
}

void TransferLastCheckPopup::OnTransfer() {
    if (!_playerId.empty() && !_password.empty()) CloseThen(Transfer(_playerId, _password, AccountPopup::Create));
}

Ref<TransferEndPopup> TransferEndPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<TransferEndPopup>("UI/Account/TransferEndPopup");
    popup->SetButtonMotionAndCallback("Popup/CloseButton", [popup] { popup->Close(); });
    popup->SetCloseEndCallback(LogoSceneManager::ReplaceScene);
    return popup;
}

VELTRUNE_COMPONENT(TransferPopup);
VELTRUNE_COMPONENT(TransferCheckPopup);
VELTRUNE_COMPONENT(TransferLastCheckPopup);
VELTRUNE_COMPONENT(TransferEndPopup);

}  // namespace veltrune
