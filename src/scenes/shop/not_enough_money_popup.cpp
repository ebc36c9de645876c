/*
 * Shows a popup telling the player which currency falls short, with wording picked by currency and
 * a layout picked by kind. Create fills in the texts and buttons through Init before it opens the
 * popup, so it never appears half set.
 */
#include "scenes/shop/not_enough_money_popup.h"

#include "framework/framework.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {
namespace {

struct Words {
    const char* title;
    const char* shortfall;
    const char* advice;
};

// Diamonds leave the switch and use the return after it, so the function has a result for a value
// outside the enum too.
Words WordsFor(NotEnoughMoneyPopup::Currency currency) {
    using enum NotEnoughMoneyPopup::Currency;
    switch (currency) {
        case kCredit: return {"クレジット不足", "クレジットが足りません。", "所持しているクレジットをご確認ください。"};
        case kTicket:
            return {"チケット不足", "このカードパックのチケットがありません。",
                    "所持しているチケットをご確認ください。"};
        case kDiamond: break;
    }
    return {"ダイヤ不足", "ダイヤが足りません。", "所持しているダイヤをご確認ください。"};
}

}  // namespace

Ref<NotEnoughMoneyPopup> NotEnoughMoneyPopup::Create(Kind kind, Currency currency) {
    const auto popup = CreateShopView<NotEnoughMoneyPopup>("NotEnoughMoneyPopup");
    popup->Init(kind, currency);
    popup->Open();
    return popup;
}

void NotEnoughMoneyPopup::Init(Kind kind, Currency currency) {
    const Words words = WordsFor(currency);
    ReplaceTextString("Popup/Title", words.title);
    ReplaceTextString("Popup/Label1", words.shortfall);
    ReplaceTextString("Popup/Label2", words.advice);
    // Shared by the cancel button and the back key, so both close the popup in the same way.
    const Action cancel = Bind(&NotEnoughMoneyPopup::CallbackCancelButton);
    SetButtonMotionAndCallback("Popup/CancelButton", cancel);
    // Without the advice line the shortfall text stands alone, so it is moved to a y of -45.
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
