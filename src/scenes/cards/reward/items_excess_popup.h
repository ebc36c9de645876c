#pragma once

#include <cstdint>
#include <deque>

#include "engine/base/json.h"
#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// Tells the player of a reward that was lost to the holding limits. A reply's notices come one popup after another.
class ItemsExcessPopup : public PopupBase {
public:
    struct ExcessItem {
        RewardCategory Category{};
        /// The card or item; 0 for a currency.
        uint32_t Value = 0;
        uint32_t Num = 0;
    };

    /// Shows the notices of a reply's overflow object, in place of any that are still waiting. `endCallback` runs
    /// after the last one, or at once when there is none. `present` is for rewards from the present box.
    static void Create(const Json& data, Action endCallback, bool present);
    /// The same with the first notice alone.
    static void CreateSingle(const Json& data, Action endCallback, bool present);
    /// Forgets the waiting notices and the end action.
    static void ResetParams();
    /// Queues the notices in the order ether, credits, diamonds, cards, items. A malformed entry is logged and left
    /// out, so that the rest are still told.
    static void ParseJson(const Json& data);
    /// The popup of one notice, not yet open.
    static Ref<ItemsExcessPopup> Create(const ExcessItem& item);

protected:
    void CallbackOpen() override;

private:
    static void ShowFirst();
    static void CallbackPopupClose();
    void Init(const ExcessItem& item);
    void SetLabelText(const ExcessItem& item);
};

}  // namespace veltrune
