#pragma once

#include "scenes/home/home_scene_movement_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

struct DeckOffer;

/// The shop page of prebuilt decks: their list, or one of them in detail.
class DeckShopUI : public HomeSceneMovementBase {
public:
    enum class Mode { kSelect, kDetail };

    static constexpr float kCellWidth = 892;
    static constexpr float kCellHeight = 304;
    /// From this many decks on, the list scrolls.
    static constexpr int kViewCell = 5;
    static constexpr float kFirstViewPosX = 1500;
    static constexpr float kSlidePeriod = 0.1f;
    static constexpr float kSlideDelay = 0.03f;
    static constexpr float kSlidePosX = -1500;

    void Setup();
    void SetBackButtonCallback(Action callback) { _backCallback = std::move(callback); }
    void OpenDescription(bool firstTime);

private:
    void OnPageOpen();
    void OnPageClose();
    void Reload();
    void SetDetailView(uint32_t itemId);
    void SetSelectView();
    /// Slides `part` by `distance` after `delay`, and calls back when it has arrived.
    void SlideBy(const SceneObject& part, float distance, float delay, Action onEnd = nullptr);
    SceneObject ScrollBar() const { return GetChildren("DeckUI/SelectUI/ScrollBar"); }
    void BindBackButton(Action action);

    std::vector<SceneObject> _itemList;
    SceneObject _detail;
    Mode _mode = Mode::kSelect;
    Action _backCallback;
    Vec3 _initialScrollBarPos{0};
    bool _isShown = false;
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
    /// Shows one of the two buy buttons with a picture that says what it pays with.
    void SetButton(const SceneObject& button, const std::string& picture, bool hasPrice) const;
    /// Masked and dead while the balance falls short.
    void SetPriceButton(const SceneObject& button, const DeckOffer& offer, BuyKind kind);
    void Buy(uint32_t itemId, BuyKind kind);

    Action _confCallback;
    Action _pageCloseCallback;
};

/// A prebuilt deck's cards and code, and what comes with it.
class DeckShopDetail : public WidgetBase {
public:
    /// Set items shown at most.
    static constexpr int kViewMax = 5;
    /// The pitch of the card lines.
    static constexpr float kCellHeight = 38;
    enum class SetItemKind { kNone, kCard, kSleeve, kMat };

    static Ref<DeckShopDetail> Create(uint32_t itemId, Ref<Object> parent);
    static void SetCardView(uint32_t cardId);
    static void SetSleeveView(uint32_t sleeveId);
    static void SetMatView(uint32_t matId);

private:
    void SetCardList(const std::string& cardIds);
    void SetItems(const DeckOffer& offer);
};

}  // namespace veltrune
