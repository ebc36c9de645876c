#pragma once

#include "scenes/startup/transfer_popups.h"

namespace veltrune {

/// Shows the id and password that move this account to another device, and takes those of another. It opens itself.
class AccountPopup : public TransferInputPopup {
public:
    static Ref<AccountPopup> Create();

private:
    void Setup();
};

/// Changes the transfer password. The caller opens it.
class PasswordInputPopup : public ChainedPopup {
public:
    static Ref<PasswordInputPopup> Create();

private:
    void Setup();
};

}  // namespace veltrune
