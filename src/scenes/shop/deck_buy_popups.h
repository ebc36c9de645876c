#pragma once

#include <optional>
#include "framework/popup/popup_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

struct DeckShopMasterValue;

/// A prebuilt deck on the terms that hold for this player now.
struct DeckOffer {
    explicit DeckOffer(uint32_t itemId);

    uint32_t Price(BuyKind kind) const { return kind == BuyKind::kReal ? realMoney : gameMoney; }
    std::string Texture() const;

    std::shared_ptr<const DeckShopMasterValue> row;
    uint32_t realMoney = 0;
    uint32_t gameMoney = 0;
    /// The first-purchase prices hold.
    bool isSale = false;
    /// Purchases left, if they are limited.
    std::optional<int> left;
};

/// Asks before a prebuilt deck is bought, and buys it. The caller opens it.
class DeckBuyPopup : public PopupBase {
public:
    static Ref<DeckBuyPopup> Create(uint32_t itemId, BuyKind kind);
    void SetConfRequestCallback(Action action) { _confRequestCallback = std::move(action); }
    /// Handed on to the end popup, for a shop that has nothing left to sell.
    void SetPageCloseCallback(Action action) { _pageCloseCallback = std::move(action); }

private:
    void ConfRequest(uint32_t itemId, BuyKind kind);
    void Receive(uint32_t itemId, BuyKind kind, const Json& reply);

    Action _confRequestCallback;
    Action _pageCloseCallback;
    bool _isSent = false;
};

/// Confirms the purchase and offers to make the deck. The caller opens it.
class DeckBuyEndPopup : public PopupBase {
public:
    static Ref<DeckBuyEndPopup> Create(uint32_t itemId);
    void SetCloseCallback(Action action) { _closeCallback = std::move(action); }

private:
    void ConfRequest(const std::string& code);
    /// Leaves the page when the shop has nothing left, unless the deck brought sleeves or mats.
    void PopupClose();

    Action _closeCallback;
    bool _hasSetItems = false;
    bool _isSent = false;
};

/// Says that the bought deck is among the player's decks now. The caller opens it.
class DeckCreateEndPopup : public PopupBase {
public:
    static Ref<DeckCreateEndPopup> Create();
};

/// Says that no deck slot was free, and gives the code to make the deck from later. The caller opens it.
class DeckSlotEmptyPopup : public PopupBase {
public:
    static Ref<DeckSlotEmptyPopup> Create(const std::string& code);
};

}  // namespace veltrune
