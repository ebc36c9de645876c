#pragma once

#include "scenes/home/home_scene_movement_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

struct DeckOffer;

/// The shop page of prebuilt decks: their list, or one of them in detail.
class DeckShopUI : public HomeSceneMovementBase {
public:
    enum class Mode { kSelect, kDetail };

    void Setup();
    void SetBackButtonCallback(Action callback) { _backCallback = std::move(callback); }

private:
    void Reload();
    void SetDetailView(uint32_t itemId);
    void SetSelectView();
    void SwitchTo(Mode mode);
    void ShowTitle();

    Mode _mode = Mode::kSelect;
    Action _backCallback;
};

/// One deck of the list, with its buy buttons.
class DeckShopCell : public WidgetBase {
public:
    static Ref<DeckShopCell> Create(uint32_t itemId, Ref<Object> parent);
    void SetButtonCallback(Action callback) { SetButtonMotionAndCallback("Icon", std::move(callback)); }
    /// Runs after a purchase.
    void SetConfCallback(Action callback) { _confCallback = std::move(callback); }
    /// Runs when a purchase has left nothing to sell.
    void SetPageCloseCallback(Action callback) { _pageCloseCallback = std::move(callback); }

private:
    void SetBuyButton(const std::string& button, const DeckOffer& offer, BuyKind kind, bool isOffered);

    Action _confCallback;
    Action _pageCloseCallback;
};

/// A prebuilt deck's cards and code, and what comes with it.
class DeckShopDetail : public WidgetBase {
public:
    static Ref<DeckShopDetail> Create(uint32_t itemId, Ref<Object> parent);

private:
    void SetCardList(const std::string& cardIds);
    void SetItems(const DeckOffer& offer);
};

}  // namespace veltrune
