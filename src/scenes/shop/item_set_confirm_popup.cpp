/*
 * Builds a scrolling popup with one cell for each item id in each category. The other overloads
 * first turn their input into an ItemList and pass it to the overload that takes one, so layout
 * and scrolling are settled in one place. CreateForCheck builds the same popup and then swaps the
 * label for a text saying what the set would bring.
 */
#include "scenes/shop/item_set_confirm_popup.h"

#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "scenes/cards/reward/reward_item_icon.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

Ref<ItemSetConfirmPopup> ItemSetConfirmPopup::Create(const ItemList& allItemList) {
    constexpr float kCellHeight = 209;
    constexpr int kViewCell = 4;
    const auto popup = CreateShopView<ItemSetConfirmPopup>("ItemSetConfirmPopup");
    const SceneObject view = popup->GetChildren("Popup/ItemScrollView");
    int lines = 0;
    for (const auto& [category, items] : allItemList) {
        for (const auto& [id, count] : items) {
            const auto cell = ItemSetConfirmCell::CreateItemCell(category, id, count);
            cell->SetParent(view);
            // The line number runs on across categories, so the cells form one column: the first
            // sits at 0, the second at -209, the third at -418.
            cell->SetLocalPositionY(-kCellHeight * lines++);
        }
    }
    view.GetComponent<ScrollView>()->ResetPosition();
    // Four lines can stand without scrolling; dragging is switched on from the fifth.
    view.GetComponent<ScrollView>()->SetDragEnabled(lines > kViewCell);
    popup->SetCloseButton();
    return popup;
}

Ref<ItemSetConfirmPopup> ItemSetConfirmPopup::Create(
    const OrderedMap<RewardCategory, std::vector<RewardUtils::Format>>& allItemList) {
    // Each reward gives its id in _value1 and its count in _value2, which become key and value of
    // the inner map.
    ItemList list;
    for (const auto& [category, rewards] : allItemList) {
        for (const RewardUtils::Format& reward : rewards)
            list[category][reward._value1] = static_cast<int>(reward._value2);
    }
    return Create(list);
}

Ref<ItemSetConfirmPopup> ItemSetConfirmPopup::Create(RewardCategory itemCategory, const ItemCounts& itemList) {
    ItemList list;
    list[itemCategory] = itemList;
    return Create(list);
}

Ref<ItemSetConfirmPopup> ItemSetConfirmPopup::CreateForCheck(const ItemList& allItemList) {
    const auto popup = Create(allItemList);
    popup->ReplaceTextString("Popup/Label", "以下のセットアイテムが獲得できます。\n（アイテムは直接配布されます。）");
    return popup;
}

Ref<ItemSetConfirmCell> ItemSetConfirmCell::CreateItemCell(RewardCategory category, uint32_t itemId, int num) {
    const auto cell = CreateShopView<ItemSetConfirmCell>("ItemSetConfirmCell");
    const RewardUtils::Format format{category, itemId, static_cast<uint32_t>(num)};
    cell->ReplaceTextString("Name", RewardUtils::GetRewardNameFromFormat(format));
    cell->ReplaceTextString("Num", fmt::format("×{}", RewardUtils::GetNumberFromFormat(format)));
    const auto icon = RewardItemIcon::Create(format, cell->GetSceneObject());
    icon->SetLocalPosition(-344, 0, 0);
    icon->SetMaxHeight(170);
    // An empty action means there is no view to open for this item. The cell then loses its
    // ButtonMotion, so that it does not react like a button with nothing behind it.
    if (const Action view = ItemViewAction(category, itemId)) {
        cell->SetButtonMotionAndCallback(cell->GetSceneObject(), view);
    } else {
        cell->RemoveComponent<ButtonMotion>();
    }
    return cell;
}

VELTRUNE_COMPONENT(ItemSetConfirmPopup);
VELTRUNE_COMPONENT(ItemSetConfirmCell);

}  // namespace veltrune
