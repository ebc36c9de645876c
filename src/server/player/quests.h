#pragma once

#include <vector>

#include "server/player/player.h"
#include "server/player/rewards.h"

namespace veltrune::server {

/// What a quest counts: the "category" column of its row.
enum class QuestCategory { kBattles = 1, kWins = 2, kPacks = 3, kCrafts = 4, kClassLevel = 5 };

/// A player's quests. Normal and special ones wait to be received; a daily one goes to the present box when cleared.
/// A special quest is done once in each round of its group: one whose group renews its dates starts afresh, from no
/// progress and with its reward to be earned again, in every new round.
class Quests {
public:
    /// Deals the daily quests if the day has turned.
    explicit Quests(Player& player);

    /// Call it after the class has gained its experience. Gives the reply's "quest_clear", or null.
    Json RecordBattle(BattleKind kind, CardClass cardClass, bool isWin);
    void Record(QuestCategory category, int64_t count);

    /// The entries of the normal or the special list.
    Json List(bool isSpecial) const;
    /// Refuses a quest that is not waiting to be received.
    void Receive(int64_t questId, RewardGrant& grant);
    void ReceiveAll(bool isSpecial, RewardGrant& grant);

    /// "list" and "next_date", the time from which a quest may be swapped.
    Json DailyList() const;
    /// Once a day.
    void SwapDaily(int64_t slotId);
    /// What a running campaign multiplies daily rewards by; 1 without one.
    int64_t DailyScale() const;

private:
    struct Deed;

    void Advance(const Deed& deed, Json& cleared);
    void DealDaily(int64_t slotId, int64_t questId);
    int64_t PickDaily() const;
    bool IsOffered(const Row& quest) const;
    QuestUserState StateOf(const Row& quest) const;
    /// The player's record of the quest in its group's present round: one last changed before the round began reads
    /// as a new one.
    Row RecordOf(const Row& quest) const;
    /// Changes the record of the present round, and dates it.
    void Store(const Row& quest, const Json& changes);
    /// A record without a date is kept as it stands for the round in which it is first seen, and starts afresh after.
    void DateOlderRecords();
    bool HasSwappedToday() const;

    Player& _player;
};

}  // namespace veltrune::server
