/*
 * Turns reward texts into changes of a player's rows. `RewardGrant::Give` sends each reward to a
 * helper by its category; the helpers for currencies and copies cut the amount to the holding
 * limit and add the rest to the overflow, while random cards are drawn and come back through
 * `Give` as plain cards. The grant gathers what it gave, so `Response`, `Format` and `WriteTo` are
 * to be called after the last `Give`. `SendPresents` gives nothing itself and only stores rewards
 * as presents.
 */
#include "server/player/rewards.h"

#include <algorithm>

#include "server/dice.h"
#include "server/player/player_tables.h"

namespace veltrune::server {

namespace {

using enum RewardCategory;

// The text for the history. Random rewards have no name and throw, so they must have been turned
// into cards before they get here.
std::string Describe(const Player& player, const Reward& reward) {
    const auto named = [&](const char* table, const char* column) {
        return player.Master(table).Get(column, reward.value1).Text("name");
    };
    switch (reward.category) {
        case kGameMoney: return fmt::format("クレジット×{}", reward.value1);
        case kCardPoint: return fmt::format("エーテル×{}", reward.value1);
        case kRealPoint: return fmt::format("ダイヤ×{}", reward.value1);
        case kCard: return fmt::format("{}×{}", named("card_master", "card_id"), reward.value2);
        case kItem: return fmt::format("{}×{}", named("item_master", "item_id"), reward.value2);
        case kSleeve: return named("sleeve_master", "sleeve_id");
        case kSkin: return named("leader_skin_master", "skin_id");
        case kMat: return named("mat_master", "mat_id");
        default: throw std::invalid_argument("a reward without a name: " + reward.ToString());
    }
}

void Record(Player& player, bool isPurchase, const std::string& subject, const std::string& description) {
    player.Append(
        kHistory,
        {{"is_purchase", isPurchase}, {"subject", subject}, {"description", description}, {"date", player.Now()}});
}

/// How much of `amount` fits on top of `held`.
int64_t Room(int64_t held, int64_t amount, int64_t limit) {
    // With 95 held and a limit of 99, 4 of 10 fit. The lower bound matters when more than the
    // limit is already held: 120 of 99 would give -21 and take things away.
    return std::max<int64_t>(0, std::min(amount, limit - held));
}

}  // namespace

std::vector<Reward> Reward::ParseList(std::string_view text) {
    std::vector<Reward> rewards;
    if (text.empty()) return rewards;
    for (const std::string& entry : Split(text, StringSplit::kSecond)) {
        const std::vector<std::string> fields = Split(entry, StringSplit::kFirst);
        // "1:300" has no third field and gets a `value2` of 0. An entry with fewer than two fields
        // throws from `at`.
        rewards.push_back({static_cast<RewardCategory>(Parse(fields.at(0))), Parse<uint32_t>(fields.at(1)),
                           fields.size() > 2 ? Parse<uint32_t>(fields[2]) : 0});
    }
    return rewards;
}

std::string Reward::ToString() const { return fmt::format("{}:{}:{}", static_cast<int>(category), value1, value2); }

void RewardGrant::Give(std::string_view rewardText) {
    for (const Reward& reward : Reward::ParseList(rewardText)) Give(reward);
}

void RewardGrant::Give(const Reward& reward) {
    // What the limits let through is what the player has received, and what the reply tells.
    Reward received = reward;
    bool isLost = false;
    // Puts the amount that fitted in place of the one asked for, in whichever field the category
    // keeps it. Nothing gained marks the reward as lost.
    const auto take = [&](int64_t& amount, int64_t gained) {
        amount = gained;
        isLost = gained == 0;
    };
    switch (reward.category) {
        case kGameMoney: take(received.value1, GiveCurrency(reward, "game_money", SettingMax::kUserMoney)); break;
        case kCardPoint: take(received.value1, GiveCurrency(reward, "card_point", SettingMax::kUserEther)); break;
        case kRealPoint: take(received.value1, GiveCurrency(reward, "real_money", SettingMax::kUserDia)); break;
        case kCard: take(received.value2, GiveCopies(reward, kUserCard, "card", SettingMax::kUserCardPoss)); break;
        case kItem: take(received.value2, GiveCopies(reward, kUserItem, "item", SettingMax::kUserItem)); break;
        case kSleeve: GiveCosmetic(reward, kUserSleeve, "user_sleeve", "make_date"); break;
        case kSkin: GiveCosmetic(reward, kUserLeaderSkin, "user_skin", "last_insert_date"); break;
        case kMat: GiveCosmetic(reward, kUserMat, "user_mat", "make_date"); break;
        case kRandomCardNormal:
        // Returns before the naming and listing below, which the drawn cards go through one by one
        // in their own calls of `Give`.
        case kRandomCardSp: return GiveRandomCards(reward);
    }
    // Naming the reward also refuses an id that the master tables do not know.
    const std::string description = Describe(_player, received);
    // A reward that was lost entirely is not entered in the history, but it is still listed in
    // `_given`, with an amount of 0.
    if (!_subject.empty() && !isLost) Record(_player, false, _subject, description);
    _given.push_back(received);
}

int64_t RewardGrant::GiveCurrency(const Reward& reward, const char* overflowKey, int64_t limit) {
    const int64_t gained = Room(_player.Balance(reward.category), reward.value1, limit);
    _player.Add(kUserData, {}, CurrencyColumn(reward.category), gained);
    // Set even when nothing fitted, so the reply then still carries the balances.
    _hasChangedCurrency = true;

    if (const int64_t lost = reward.value1 - gained) {
        // Losses of one currency add up over the whole grant: with 990 held and a limit of 1000,
        // two rewards of 30 lose 20 and then 30, and the entry ends at 50.
        const int64_t earlier = NumberAt<int64_t>(_overflow, overflowKey, 0);
        _overflow[overflowKey] = earlier + lost;
    }
    return gained;
}

int64_t RewardGrant::GiveCopies(const Reward& reward, const PlayerTable& table, const char* overflowKey,
                                int64_t limit) {
    // The client would keep a row of no copies for good.
    if (reward.value2 == 0) return 0;

    const int64_t held = _player.Get(table, reward.value1).Int("num");
    const int64_t gained = Room(held, reward.value2, limit);
    // The row is kept as it stands after this reward. A card given twice in one grant therefore
    // has two rows here, the later with the newer count.
    _changedRows[table.name].push_back(
        _player.Set(table, reward.value1, {{"num", held + gained}, {"last_insert_date", _player.Now()}}));

    if (const int64_t lost = reward.value2 - gained) {
        // The entry is a text "id:lost" under the id, so the earlier loss has to be read back from
        // its last part. Losing 2 and then 3 copies of card 7 turns "7:2" into "7:5".
        Json& entry = _overflow[overflowKey][std::to_string(reward.value1)];
        const int64_t earlier = entry.is_null() ? 0 : Parse<int64_t>(Split(TextOf(entry), ':').back());
        entry = fmt::format("{}:{}", reward.value1, earlier + lost);
    }
    return gained;
}

void RewardGrant::GiveCosmetic(const Reward& reward, const PlayerTable& table, const char* responseKey,
                               const char* dateColumn) {
    // A cosmetic is owned or not, without a count. One already owned keeps its first date, but its
    // row still goes into the reply and it still counts as given.
    if (!_player.Has(table, reward.value1)) _player.Set(table, reward.value1, {{dateColumn, _player.Now()}});
    _changedRows[responseKey].push_back(_player.Get(table, reward.value1));
}

// Here `value1` is a rarity and `value2` the number of cards to draw.
void RewardGrant::GiveRandomCards(const Reward& reward) {
    const auto poolOf = [&](bool isSpecial) {
        std::vector<int64_t> ids;
        for (const Row& card : _player.Master("card_master").Rows()) {
            if (card.Int("rare") != reward.value1 || card.Flag("special_card") != isSpecial) continue;
            // Prize cards and collaboration cards cannot be drawn, whatever their rarity.
            if (!IsPrizeCard(card) && !card.Flag("collabo_card")) ids.push_back(card.Int("card_id"));
        }
        return ids;
    };
    std::vector<int64_t> pool = poolOf(reward.category == kRandomCardSp);
    // Not every rarity has special versions.
    if (pool.empty()) pool = poolOf(false);
    // Checked before the first draw, so a refused reward has given no card.
    Require(!pool.empty(), "no card has the rarity of a random reward");

    // Each draw is given as a single copy, so the limit, the overflow and the history apply to it
    // as to any other card.
    for (int64_t i = 0; i < reward.value2; ++i) Give({kCard, _player.call.server.Service<Dice>().Pick(pool), 1});
}

Json RewardGrant::Response() const {
    Json response = Json::object();
    // Balances are read from the player now, whereas the rows below are those gathered at each
    // `Give`. A change made to such a row outside this grant does not show in them.
    if (_hasChangedCurrency) {
        response["user_data"] = _player.Payload(kUserData);
        response["real_money_point"] = _player.Balance(kRealPoint);
    }
    for (const auto& [key, rows] : _changedRows) response[key] = PayloadOf(rows);
    return response;
}

std::string RewardGrant::Format() const {
    std::vector<std::string> texts;
    for (const Reward& reward : _given) texts.push_back(reward.ToString());
    return Join(texts, ",");
}

void RewardGrant::WriteTo(Json& reply, const std::string& overflowKey) const {
    reply["reward_response"] = Response();
    // The member is left out when nothing was lost, as `_overflow` stays null until the first
    // loss.
    if (!_overflow.is_null()) reply[overflowKey] = _overflow;
}

// Neither a limit nor an id is checked here, and a random reward is stored undrawn.
void SendPresents(Player& player, std::string_view rewardText, const std::string& title) {
    for (const Reward& reward : Reward::ParseList(rewardText)) {
        player.Append(kUserPresent, {{"category", reward.category},
                                     {"value1", reward.value1},
                                     {"value2", reward.value2},
                                     {"title", title},
                                     {"make_date", player.Now()}});
    }
}

void RecordPurchase(Player& player, const std::string& subject, const std::string& goods) {
    Record(player, true, subject, goods);
}

bool IsPrizeCard(const Row& card) {
    // Pack ids up to 1 do not count as a pack. A card with the ids 1 and 20 is in one; a card with
    // only 1, or with no ids, is a prize card.
    return std::ranges::none_of(card.Ids("pack_ids"), [](int64_t packId) { return packId > 1; });
}

}  // namespace veltrune::server
