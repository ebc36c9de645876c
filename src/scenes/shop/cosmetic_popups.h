#pragma once

#include "framework/popup/popup_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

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

/// Every sleeve or mat of a shop item.
class CosmeticDetailPopup : public PopupBase {
public:
    static Ref<CosmeticDetailPopup> Create(const CosmeticItem& item);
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
