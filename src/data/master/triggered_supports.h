#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune {

/// The abilities of a unit or an equipment. The lists are parallel: entry i of each describes one ability.
struct TriggeredSupports {
    std::vector<uint32_t> ids;
    std::vector<CharacterTrigger> triggers;
    std::vector<CardCategory> categories;
    std::vector<CharacterEndTrigger> endTriggers;

    /// From the ":"-joined columns.
    static TriggeredSupports Parse(const std::string& ids, const std::string& triggers, const std::string& categories,
                                   const std::string& endTriggers = {});

    /// The first support of that trigger whose category is `kAll` or the asked one; 0 when there is none.
    uint32_t GetSupportIdFromTrigger(CharacterTrigger trigger, CardCategory category) const;
    CharacterEndTrigger GetEndTrigger(uint32_t supportId) const;
};

}  // namespace veltrune
