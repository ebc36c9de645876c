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
    /// Throws FormatError for a malformed amount.
    static std::deque<ExcessItem> ParseJson(const Json& data);

protected:
    void CallbackOpen() override;

private:
    static void ShowNext();
    void Init(const ExcessItem& item);
};

}  // namespace veltrune
