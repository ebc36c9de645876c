#pragma once

#include "framework/popup/popup_base.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

/// Lists what a set holds, or what a purchase or an event has brought. The caller opens it.
class ItemSetConfirmPopup : public PopupBase {
public:
    static Ref<ItemSetConfirmPopup> Create(RewardCategory itemCategory, const ItemCounts& itemList);
    static Ref<ItemSetConfirmPopup> Create(const ItemList& allItemList);
    static Ref<ItemSetConfirmPopup> Create(
        const OrderedMap<RewardCategory, std::vector<RewardUtils::Format>>& allItemList);
    /// Before a purchase.
    static Ref<ItemSetConfirmPopup> CreateForCheck(const ItemList& allItemList);
};

class ItemSetConfirmCell : public WidgetBase {
public:
    static Ref<ItemSetConfirmCell> CreateItemCell(RewardCategory category, uint32_t itemId, int num);
};

}  // namespace veltrune
