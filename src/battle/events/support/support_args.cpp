#include "battle/events/support/support_args.h"

#include <ranges>

#include "shared/php_define.h"

namespace veltrune {

SupportArgs::SupportArgs(std::string_view text) {
    if (text.empty()) return;
    // Each entry stands alone: one without a value names nothing, and does not take the key of the next as its own.
    for (const std::string& item : Split(text, StringSplit::kSecond)) {
        const size_t colon = item.find(StringSplit::kFirst);
        if (colon == std::string::npos) {
            _pairs.push_back({item, "", false});
            continue;
        }
        _pairs.push_back({item.substr(0, colon), item.substr(colon + 1), true});
    }
}

std::optional<std::string> SupportArgs::Find(std::string_view key) const {
    for (const Pair& pair : std::views::reverse(_pairs)) {
        if (pair.hasValue && pair.key == key) return pair.value;
    }
    return std::nullopt;
}

}  // namespace veltrune
