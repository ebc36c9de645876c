/*
 * Reads rewards from text, with colons between fields and commas between entries, and works out
 * their names, numbers and ranks. The functions that take text parse it into Format values and
 * pass the fields to those that take a category. The meaning of _value1 depends on that category:
 * an amount for currencies, a primary key for cards and items, a rarity for random cards.
 */
#include "scenes/cards/reward/reward_utils.h"

#include <stdexcept>

#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "engine/base/text.h"

namespace veltrune::RewardUtils {
namespace {

using enum RewardCategory;

std::string RandomCardName(uint32_t rarity) {
    constexpr const char* kNames[] = {"ブロンズカード", "シルバーカード", "ゴールドカード", "レインボーカード"};
    // Rarities 1 to 4 map to indexes 0 to 3. Zero has to be refused before the subtraction, which
    // would wrap round in an unsigned value.
    if (rarity < 1 || rarity > std::size(kNames)) throw std::out_of_range("value1");
    return kNames[rarity - 1];
}

int RankOfAmount(uint32_t amount, uint32_t silver, uint32_t gold) {
    // Gold is tested first, and both limits are inclusive. With limits of 100 and 500, an amount
    // of 500 gives 3, 499 gives 2 and 99 gives 1.
    return amount >= gold ? 3 : amount >= silver ? 2 : 1;
}

int RankOfRarity(CardRare rarity) {
    if (rarity == CardRare::kG || rarity == CardRare::kR) return 3;
    return rarity == CardRare::kS ? 2 : 1;
}

}  // namespace

Format Format::ParseItemFormat(std::string_view itemFormat) {
    const std::vector<std::string> fields = Split(itemFormat, ':');
    if (fields.size() < 2) throw FormatError("not a reward: \"" + std::string(itemFormat) + "\"");
    // The category is cast without a check, so an unknown number passes here. GetRewardName and
    // GetNumber throw on it later, while GetRewardRank gives it 1.
    return {static_cast<RewardCategory>(Parse<int32_t>(fields[0])), Parse<uint32_t>(fields[1]),
            fields.size() > 2 ? Parse<uint32_t>(fields[2]) : 0};
}

OrderedMap<RewardCategory, std::vector<Format>> Format::ParseItemFormatList(std::string_view itemFormat) {
    OrderedMap<RewardCategory, std::vector<Format>> rewards;
    for (const std::string& entry : Split(itemFormat, ',')) {
        const Format reward = ParseItemFormat(entry);
        // Entries of one category keep their written order. One entry with too few fields throws,
        // and the caller gets no list at all.
        rewards[reward._category].push_back(reward);
    }
    return rewards;
}

std::string GetRewardName(RewardCategory category, uint32_t value1) {
    switch (category) {
        case kGameMoney: return "クレジット";
        case kCardPoint: return "エーテル";
        case kRealPoint: return "ダイヤ";
        case kCard: return CardMaster::Instance().GetValueFromPrimaryKey(value1)->_name;
        case kItem: return ItemMaster::Instance().GetValueFromPrimaryKey(value1)->_name;
        case kSleeve: return SleeveMaster::Instance().GetValueFromPrimaryKey(value1)->_name;
        case kSkin: return LeaderSkinMaster::Instance().GetValueFromPrimaryKey(value1)->_name;
        case kMat: return MatMaster::Instance().GetValueFromPrimaryKey(value1)->_name;
        case kRandomCardNormal:
        case kRandomCardSp: return RandomCardName(value1);
        default: throw std::out_of_range("category");
    }
}

std::string GetRewardNameFromFormat(const Format& format) { return GetRewardName(format._category, format._value1); }

std::string GetRewardNameFromItemFormat(std::string_view itemFormat) {
    return GetRewardNameFromFormat(Format::ParseItemFormat(itemFormat));
}

// Currencies carry their amount in value1. Cards and items need value1 for the id, so their count
// is in value2.
uint32_t GetNumber(RewardCategory category, uint32_t value1, uint32_t value2) {
    switch (category) {
        case kGameMoney:
        case kCardPoint:
        case kRealPoint: return value1;
        case kSleeve:
        case kSkin:
        case kMat: return 1;
        case kCard:
        case kItem:
        case kRandomCardNormal:
        case kRandomCardSp: return value2;
        default: throw std::out_of_range("category");
    }
}

uint32_t GetNumberFromFormat(const Format& format) {
    return GetNumber(format._category, format._value1, format._value2);
}

uint32_t GetNumberFromItemFormat(std::string_view itemFormat) {
    return GetNumberFromFormat(Format::ParseItemFormat(itemFormat));
}

std::string GetNameAndNumber(std::string_view itemFormat) {
    return GetRewardNameFromItemFormat(itemFormat) + "×" + std::to_string(GetNumberFromItemFormat(itemFormat));
}

int GetRewardRank(RewardCategory category, uint32_t value1) {
    switch (category) {
        case kGameMoney: return RankOfAmount(value1, kSilverRankGold, kGoldRankGold);
        case kCardPoint: return RankOfAmount(value1, kSilverRankCardPoint, kGoldRankCardPoint);
        case kRealPoint: return RankOfAmount(value1, kSilverRankRealPoint, kGoldRankRealPoint);
        case kCard: return RankOfRarity(CardMaster::Instance().GetValueFromPrimaryKey(value1)->_rare);
        case kRandomCardNormal:
        case kRandomCardSp: return RankOfRarity(static_cast<CardRare>(value1));
        case kSleeve:
        case kMat: return 2;
        case kItem:
        case kSkin: return 3;
        default: return 1;
    }
}

int GetRewardRank(std::string_view itemFormat) {
    // Starting from 1 gives the lowest rank when there is no reward. The best single reward
    // decides: ranks 1, 3 and 2 give 3, and amounts are not added up.
    int rank = 1;
    for (const auto& [category, rewards] : Format::ParseItemFormatList(itemFormat)) {
        for (const Format& reward : rewards) rank = std::max(rank, GetRewardRank(category, reward._value1));
    }
    return rank;
}

std::string GetRewardTreasureTextureName(std::string_view itemFormat) {
    // The index is the rank less 1, so rank 3 picks "TreasureChest7". A new rank above 3 would
    // need another entry here, or the read would pass the end.
    constexpr const char* kChests[] = {"TreasureChest1", "TreasureChest4", "TreasureChest7"};
    return kChests[GetRewardRank(itemFormat) - 1];
}

}  // namespace veltrune::RewardUtils
