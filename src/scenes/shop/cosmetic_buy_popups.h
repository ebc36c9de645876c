#pragma once

#include "framework/popup/popup_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

/// Asks before a sleeve, mat or leader skin is bought, and buys it. The caller sets the callbacks and opens it.
class CosmeticBuyPopup : public PopupBase {
public:
    /// The server has confirmed the purchase.
    void SetConfRequestCallback(Action action) { _confRequestCallback = std::move(action); }
    /// The purchase has emptied the shop.
    void SetPageCloseCallback(Action action) { _pageCloseCallback = std::move(action); }

protected:
    template <class Popup>
    static Ref<Popup> Make(RewardCategory category, uint32_t itemID, BuyKind kind);

private:
    void Init(uint32_t itemID, BuyKind kind);
    void CheckContents();
    void ConfRequest();
    void Receive(const Json& reply);
    void ShowEnd(const ItemList& received) const;

    CosmeticItem _item;
    BuyKind _kind = BuyKind::kFree;
    Action _confRequestCallback;
    Action _pageCloseCallback;
    bool _isSent = false;
};

class SleeveBuyPopup : public CosmeticBuyPopup {
public:
    static Ref<SleeveBuyPopup> Create(uint32_t itemID, BuyKind kind);
};

class MatBuyPopup : public CosmeticBuyPopup {
public:
    static Ref<MatBuyPopup> Create(uint32_t itemID, BuyKind kind);
};

class LeaderSkinBuyPopup : public CosmeticBuyPopup {
public:
    static Ref<LeaderSkinBuyPopup> Create(uint32_t itemID, BuyKind kind);
};

/// Confirms the purchase, lists what came with it, and leaves a shop that is now empty. The caller opens it.
class CosmeticBuyEndPopup : public PopupBase {
public:
    void SetCloseCallback(Action action) { _closeCallback = std::move(action); }

protected:
    template <class Popup>
    static Ref<Popup> Make(RewardCategory category, uint32_t itemID);
    /// The close-end action: the list of what came, if there is one, then the page's closing if the shop is empty.
    void CloseAction();
    /// The same, made to outlive the popup.
    Action ClosingSteps() const;

    Action _closeCallback;
    CosmeticItem _item;
    ItemCounts _getSleeveList;
    ItemCounts _getMatList;
    ItemCounts _getSkinList;
    ItemCounts _getCardList;
};

class SleeveBuyEndPopup : public CosmeticBuyEndPopup {
public:
    static Ref<SleeveBuyEndPopup> Create(uint32_t itemID);
    void SetGetSleeveList(ItemCounts list) { _getSleeveList = std::move(list); }
};

class MatBuyEndPopup : public CosmeticBuyEndPopup {
public:
    static Ref<MatBuyEndPopup> Create(uint32_t itemID);
    void SetGetMatList(ItemCounts list) { _getMatList = std::move(list); }
};

/// For a single skin, also offers to make it its class's leader at once.
class LeaderSkinBuyEndPopup : public CosmeticBuyEndPopup {
public:
    static Ref<LeaderSkinBuyEndPopup> Create(uint32_t itemID);
    void SetGetSkinList(ItemCounts list) { _getSkinList = std::move(list); }
    void SetGetCardList(ItemCounts list) { _getCardList = std::move(list); }
    void SetGetSleeveList(ItemCounts list) { _getSleeveList = std::move(list); }

private:
    void SetSkinRequest(uint32_t skinId);

    bool _isSent = false;
};

}  // namespace veltrune
