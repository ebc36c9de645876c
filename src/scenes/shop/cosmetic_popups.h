#pragma once

#include "framework/popup/popup_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

class ScrollBar;
class ScrollView;

// The caller opens these popups.

/// One sleeve, large.
class SleeveViewPopup : public PopupBase {
public:
    static Ref<SleeveViewPopup> Create(uint32_t sleeveID);
};

/// One play mat, large.
class MatViewPopup : public PopupBase {
public:
    static Ref<MatViewPopup> Create(uint32_t matID);
};

/// Every sleeve of a shop item.
class SleeveDetailPopup : public PopupBase {
public:
    static Ref<SleeveDetailPopup> Create(uint32_t itemID);
    /// Where the cells of `viewNum` sleeves stand.
    static std::vector<Vec2> GetSleevePos(int viewNum);
};

/// Every mat of a shop item, in a list that scrolls for a set.
class MatDetailPopup : public PopupBase {
public:
    static constexpr float kCellHeight = 460;

    static Ref<MatDetailPopup> Create(uint32_t itemId);

private:
    Ref<ScrollView> _scrollView;
    Ref<ScrollBar> _scrollBar;
};

/// A sleeve of a set; a tap shows it large.
class SleeveDetailCell : public WidgetBase {
public:
    static Ref<SleeveDetailCell> Create(uint32_t sleeveID, Ref<Object> parent);
};

/// A mat of a set; a tap shows it large.
class MatDetailCell : public WidgetBase {
public:
    static Ref<MatDetailCell> Create(uint32_t matId, Ref<Object> parent);
};

/// Confirms that a class has a new leader.
class LeaderSkinSetPopup : public PopupBase {
public:
    static Ref<LeaderSkinSetPopup> Create(uint32_t skinId);
    void SetCloseButtonCallback(Action callback) { _closeCallback = std::move(callback); }

private:
    void CallbackConsent();

    Action _closeCallback;
};

/// Opens the large view of a card, sleeve or mat. Null for anything else.
Action ItemViewAction(RewardCategory category, uint32_t id);

}  // namespace veltrune
