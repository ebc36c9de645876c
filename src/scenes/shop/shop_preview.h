#pragma once

#include "framework/widget/widget_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

struct PreviewMasterValue;

/// A mock-up of the battle board that wears one cosmetic of a shop item. The page binds its "BeforeButton" and
/// "NextButton".
class ShopPreview : public WidgetBase {
public:
    static Ref<ShopPreview> Create(const CosmeticItem& item, int index, Ref<Object> parent);

private:
    void SetBoard(const PreviewMasterValue& scenery, RewardCategory category, uint32_t id);
    /// Floats a skin's gifts over the board.
    void SetItemPreview(const std::string& cardIdStr, const std::string& sleeveIdStr);
};

}  // namespace veltrune
