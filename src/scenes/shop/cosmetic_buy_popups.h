#pragma once

#include "framework/popup/popup_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

/// The purchase of a cosmetic, as it travels from popup to popup.
struct CosmeticPurchase {
    CosmeticItem item;
    BuyKind kind = BuyKind::kFree;
    /// The server has confirmed it.
    Action confRequestCallback;
    /// It has emptied the shop.
    Action pageCloseCallback;
    ItemList received;
};

/// Asks before a sleeve, mat or leader skin is bought, and buys it. The caller opens it.
class CosmeticBuyPopup : public PopupBase {
public:
    static Ref<CosmeticBuyPopup> Create(const CosmeticPurchase& purchase);

private:
    void CheckContents();
    void ConfRequest();
    void Receive(const Json& reply);

    CosmeticPurchase _purchase;
    bool _isSent = false;
};

/// Confirms the purchase, and offers to use a new skin at once. The caller opens it.
class CosmeticBuyEndPopup : public PopupBase {
public:
    static Ref<CosmeticBuyEndPopup> Create(const CosmeticPurchase& purchase);

private:
    void SetSkinRequest(uint32_t skinId);
};

}  // namespace veltrune
