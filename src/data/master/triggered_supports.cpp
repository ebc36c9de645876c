/*
 * Splits the joined columns into parallel lists and answers lookups by scanning them from the
 * front. `Parse` doesn't compare the lengths of the lists; each lookup instead stops at the
 * shortest list that it reads.
 */
#include "data/master/triggered_supports.h"

#include <algorithm>

#include "framework/game_utils.h"

namespace veltrune {

namespace {

template <class Enum>
std::vector<Enum> ParseCodes(const std::string& text) {
    std::vector<Enum> codes;
    for (const uint32_t code : GameUtils::StringToList(text)) codes.push_back(static_cast<Enum>(code));
    return codes;
}

}  // namespace

TriggeredSupports TriggeredSupports::Parse(const std::string& ids, const std::string& triggers,
                                           const std::string& categories, const std::string& endTriggers) {
    return {GameUtils::StringToList(ids), ParseCodes<CharacterTrigger>(triggers), ParseCodes<CardCategory>(categories),
            ParseCodes<CharacterEndTrigger>(endTriggers)};
}

uint32_t TriggeredSupports::GetSupportIdFromTrigger(CharacterTrigger trigger, CardCategory category) const {
    const size_t count = std::min({ids.size(), triggers.size(), categories.size()});
    for (size_t i = 0; i < count; ++i) {
        // Entry order decides: a `kAll` entry at index 0 wins over an entry at index 1 that names
        // the asked category exactly.
        if (triggers[i] == trigger && (categories[i] == CardCategory::kAll || categories[i] == category)) return ids[i];
    }
    return 0;
}

CharacterEndTrigger TriggeredSupports::GetEndTrigger(uint32_t supportId) const {
    // With three ids and two end triggers, the third id gets `kNone`, just as an unknown id does.
    const size_t count = std::min(ids.size(), endTriggers.size());
    for (size_t i = 0; i < count; ++i) {
        if (ids[i] == supportId) return endTriggers[i];
    }
    return CharacterEndTrigger::kNone;
}

}  // namespace veltrune
