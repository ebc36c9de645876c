#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/ordered_map.h"
#include "shared/php_define.h"

/// Reads the server's reward texts: "category:value1[:value2]", several of them joined by ",".
/// A malformed text throws FormatError.
namespace veltrune::RewardUtils {

// The amounts from which a currency counts as a silver or a gold reward.
inline constexpr uint32_t kSilverRankGold = 30;
inline constexpr uint32_t kGoldRankGold = 100;
inline constexpr uint32_t kSilverRankCardPoint = 50;
inline constexpr uint32_t kGoldRankCardPoint = 100;
inline constexpr uint32_t kSilverRankRealPoint = 100;
inline constexpr uint32_t kGoldRankRealPoint = 1000;

/// One reward. A currency has its amount in `_value1`; anything else its id or rarity there, and a count in `_value2`.
struct Format {
    static Format ParseItemFormat(std::string_view itemFormat);
    /// By category, in the order of first appearance.
    static OrderedMap<RewardCategory, std::vector<Format>> ParseItemFormatList(std::string_view itemFormat);

    RewardCategory _category{};
    uint32_t _value1 = 0;
    uint32_t _value2 = 0;
};

// Names and numbers throw std::out_of_range for an unknown category or rarity.
std::string GetRewardName(RewardCategory category, uint32_t value1);
std::string GetRewardNameFromFormat(const Format& format);
std::string GetRewardNameFromItemFormat(std::string_view itemFormat);
uint32_t GetNumber(RewardCategory category, uint32_t value1, uint32_t value2);
uint32_t GetNumberFromFormat(const Format& format);
uint32_t GetNumberFromItemFormat(std::string_view itemFormat);
/// "クレジット×500".
std::string GetNameAndNumber(std::string_view itemFormat);

/// How precious a reward is, from 1 to 3.
int GetRewardRank(RewardCategory category, uint32_t value1);
/// The highest rank in a list.
int GetRewardRank(std::string_view itemFormat);
/// The chest that stands for a list: a sprite of the common atlas.
std::string GetRewardTreasureTextureName(std::string_view itemFormat);

}  // namespace veltrune::RewardUtils
