#include "scenes/shop/not_enough_money_popup.h"

#include "framework/framework.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

Ref<NotEnoughMoneyPopup> NotEnoughMoneyPopup::Create(Kind kind) {
    const auto popup = CreateShopView<NotEnoughMoneyPopup>("NotEnoughMoneyPopup");
    popup->SetButtonMotionAndCallback("Popup/CancelButton", Action([popup] { popup->Close(); }));
    if (kind == Kind::kCancelOnly) {
        popup->GetChildren("Popup/Label2").SetActive(false);
        popup->GetChildren("Popup/Label1").SetLocalPositionY(-45);
    }
    popup->Open();
    return popup;
}

VELTRUNE_COMPONENT(NotEnoughMoneyPopup);

}  // namespace veltrune
