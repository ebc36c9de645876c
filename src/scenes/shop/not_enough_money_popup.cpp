#include "scenes/shop/not_enough_money_popup.h"

#include "framework/framework.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

Ref<NotEnoughMoneyPopup> NotEnoughMoneyPopup::Create(Kind kind) {
    const auto popup = CreateShopView<NotEnoughMoneyPopup>("NotEnoughMoneyPopup");
    popup->Init(kind);
    popup->Open();
    return popup;
}

void NotEnoughMoneyPopup::Init(Kind kind) {
    const Action cancel = Bind(&NotEnoughMoneyPopup::CallbackCancelButton);
    SetButtonMotionAndCallback("Popup/CancelButton", cancel);
    if (kind == Kind::kCancelOnly) {
        GetChildren("Popup/Label2").SetActive(false);
        GetChildren("Popup/Label1").SetLocalPositionY(-45);
    }
    // On the second UI camera, in front of the card shop's poster that it opens over.
    SetLayerAllChildren(LayerKind::kUI2);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    SetBackKeyCallback(cancel);
}

VELTRUNE_COMPONENT(NotEnoughMoneyPopup);

}  // namespace veltrune
