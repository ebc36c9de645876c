#pragma once

#include <string>

#include "scenes/startup/chained_popup.h"

namespace veltrune {

/// A popup with the fields and the button that take another account over.
class TransferInputPopup : public ChainedPopup {
protected:
    /// `ownPlayerId` is turned down. `retry` follows a refusal by the server.
    void SetUpTransfer(const std::string& ownPlayerId, Action retry);
};

/// The transfer fields for a device without a named account. It opens itself.
class TransferPopup : public TransferInputPopup {
public:
    static Ref<TransferPopup> Create();
};

/// Shows an account and asks whether to go on with the transfer. Declining leads back to the account popup, or to
/// the transfer fields where this device has no account that the server knows.
class TransferQuestionPopup : public ChainedPopup {
protected:
    void ShowAccount(const std::string& playerId, const std::string& name, const std::string& rank);

    /// Of the account to take over.
    std::string _playerId;
    std::string _password;
};

/// Shows the account that the typed id and password open. The caller opens it.
class TransferCheckPopup : public TransferQuestionPopup {
public:
    static Ref<TransferCheckPopup> Create(const std::string& playerId, const std::string& password,
                                          const std::string& name, const std::string& rank);

private:
    void OnTransfer();
};

/// Shows this device's own account, which the transfer replaces. The caller opens it.
class TransferLastCheckPopup : public TransferQuestionPopup {
public:
    static Ref<TransferLastCheckPopup> Create(const std::string& name, const std::string& rank);
    void SetPlayerId(std::string playerId) { _playerId = std::move(playerId); }
    void SetPassword(std::string password) { _password = std::move(password); }

private:
    void OnTransfer();
};

/// Tells of the finished transfer, and starts the game over. The caller opens it.
class TransferEndPopup : public PopupBase {
public:
    static Ref<TransferEndPopup> Create();
};

}  // namespace veltrune
