#include "battle/events/support/support_args.h"

#include <ranges>

#include "shared/php_define.h"

namespace veltrune {

SupportArgs::SupportArgs(std::string_view text) {
    std::vector<std::string> tokens;
    for (const std::string& item : Split(text, StringSplit::kSecond)) {
        for (std::string& token : Split(item, StringSplit::kFirst)) tokens.push_back(std::move(token));
    }
    for (size_t i = 0; i + 1 < tokens.size(); i += 2) _pairs.push_back({tokens[i], tokens[i + 1]});
}

std::optional<std::string> SupportArgs::Find(std::string_view key) const {
    for (const Pair& pair : std::views::reverse(_pairs)) {
        if (pair.key == key) return pair.value;
    }
    return std::nullopt;
}

}  // namespace veltrune
