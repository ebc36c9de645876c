#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Says that the player's diamonds, credits or tickets do not cover a price.
class NotEnoughMoneyPopup : public PopupBase {
public:
    enum class Kind { kDefault, kCancelOnly };
    enum class Currency { kDiamond, kCredit, kTicket };

    /// Opens it too.
    static Ref<NotEnoughMoneyPopup> Create(Kind kind, Currency currency = Currency::kDiamond);

private:
    void Init(Kind kind, Currency currency);
    void CallbackCancelButton() { Close(); }
};

}  // namespace veltrune
