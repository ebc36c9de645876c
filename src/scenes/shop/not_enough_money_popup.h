#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Says that the player's diamonds do not cover a price.
class NotEnoughMoneyPopup : public PopupBase {
public:
    enum class Kind { kDefault, kCancelOnly };

    /// Opens it too.
    static Ref<NotEnoughMoneyPopup> Create(Kind kind);

private:
    void Init(Kind kind);
    void CallbackCancelButton() { Close(); }
};

}  // namespace veltrune
