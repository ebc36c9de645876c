/*
 * Keeps a player's normal, special and daily quests. Building a `Quests` dates old records and,
 * once a game day, empties and refills the daily slots. Battles and other deeds then run through
 * `Advance`, which stores new progress and sends the reward of a cleared daily quest as a present.
 * Normal and special quests end up as `kClear` and stay so until `Receive` pays them through a
 * `RewardGrant`. A special quest's record is read through `RecordOf` and written through `Store`,
 * which together make an earlier round's record start afresh.
 */
#include "server/player/quests.h"

#include <algorithm>

#include "server/dice.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

// These slots take the ids 1 to 3; special daily quests on offer get the ids after them.
constexpr int kDailySlots = 3;
constexpr int kDayTurnHour = 5;

// "update_date" tells the round of a special quest's record; a record that an older build left has none.
const PlayerTable kQuest("quest", {"quest_id"},
                         {{"quest_id", 0}, {"progress", 0}, {"is_received", 0}, {"update_date", kNoDate}});
const PlayerTable kDailySlot("daily_quest", {"u_id"}, {{"u_id", 0}, {"quest_id", 0}, {"progress", 0}});
// One row for the player, with no key column. The default -1 stands for a day on which nothing has
// been dealt or swapped.
const PlayerTable kDailyDays("daily_quest_days", {}, {{"dealt", -1}, {"swapped", -1}});

// The hours are taken off before the date is cut, so the time before 5:00 belongs to the day
// before: 03:00 on the 10th becomes 22:00 on the 9th, and the result is 05:00 on the 9th.
DateTime StartOfDay(int64_t now) {
    return DateTime::FromUnixTime(now).AddHours(-kDayTurnHour).Date().AddHours(kDayTurnHour);
}

bool IsSpecial(const Row& quest) { return quest.Int("special_id") != 0; }

Json EntryOf(const Row& quest, int64_t progress, QuestUserState state) {
    return Row({{"quest_id", quest.Int("quest_id")},
                {"progress", progress},
                {"progress_max", quest.Int("num1")},
                {"state", state},
                {"special_id", quest.Int("special_id")}})
        .Columns();
}

/// The reward text with its amounts multiplied.
std::string Scaled(const std::string& rewardText, int64_t scale) {
    std::vector<std::string> texts;
    // Each reward is a copy whose amount depends on its category: a currency has it in `value1`,
    // anything else in `value2`. At scale 3, two copies of card 7 become six copies of card 7. The
    // comparison needs the currencies to come first in `RewardCategory`, up to `kRealPoint`.
    for (Reward reward : Reward::ParseList(rewardText)) {
        (reward.category <= RewardCategory::kRealPoint ? reward.value1 : reward.value2) *= scale;
        texts.push_back(reward.ToString());
    }
    return Join(texts, ",");
}

}  // namespace

// One thing the player did, matched against every quest by `Apply`. A `scene` or `cardClass` left
// at zero, as `Record` leaves them, matches only quests that ask for no particular one.
struct Quests::Deed {
    QuestCategory category;
    int64_t count = 1;
    BattleKind scene{};
    CardClass cardClass{};

    /// The quest's progress after this deed.
    int64_t Apply(const Row& quest, int64_t progress) const {
        // A 0 in the column means that the quest accepts any value.
        const auto allows = [&](const char* column, auto value) {
            return quest.Int(column) == 0 || quest.Int(column) == static_cast<int>(value);
        };
        if (quest.Int("category") != static_cast<int>(category) || !allows("scene", scene) ||
            !allows("terms1", cardClass))
            return progress;
        // For a class level `count` is the level reached, not a step, so progress 3 and level 5
        // give 5 rather than 8. The cap at "num1" keeps a finished quest's progress where it is,
        // and `Advance` takes unchanged progress as nothing to do.
        return std::min(category == QuestCategory::kClassLevel ? std::max(progress, count) : progress + count,
                        quest.Int("num1"));
    }
};

Quests::Quests(Player& player) : _player(player) {
    DateOlderRecords();
    const int64_t today = GameDay(player.call.now);
    if (player.Get(kDailyDays).Int("dealt") == today) return;

    player.Set(kDailyDays, {}, {{"dealt", today}});
    // Yesterday's slots go before the new deal, unfinished ones too. `PickDaily` leaves out quests
    // that sit in a slot, so old rows would narrow today's choice.
    for (const Row& slot : player.Rows(kDailySlot)) player.Erase(kDailySlot, slot.Int("u_id"));
    int64_t slotId = 0;
    while (slotId < kDailySlots) DealDaily(++slotId, PickDaily());
    // Special daily quests are not drawn: each one whose group is open gets a slot of its own,
    // from id 4 on.
    for (const Row& quest : player.Master("daily_quest_master").Rows()) {
        if (IsSpecial(quest) && IsOffered(quest)) DealDaily(++slotId, quest.Int("quest_id"));
    }
}

Json Quests::RecordBattle(BattleKind kind, CardClass cardClass, bool isWin) {
    const int64_t level = _player.Get(kUserClass, static_cast<int>(cardClass)).Int("lv");
    // Stays null until the first quest is cleared; the three deeds below add to the same list.
    Json cleared;
    Advance({QuestCategory::kBattles, 1, kind, cardClass}, cleared);
    if (isWin) Advance({QuestCategory::kWins, 1, kind, cardClass}, cleared);
    Advance({QuestCategory::kClassLevel, level, kind, cardClass}, cleared);
    return cleared;
}

void Quests::Record(QuestCategory category, int64_t count) {
    Json cleared;
    // The titles are dropped here, but progress is stored and daily presents are sent as after a
    // battle.
    Advance({category, count}, cleared);
}

void Quests::Advance(const Deed& deed, Json& cleared) {
    const auto isClearedNow = [&](const Row& quest, int64_t before, const auto& store) {
        const int64_t after = deed.Apply(quest, before);
        // A quest of another category, scene or class, or one already at its goal, comes back
        // unchanged and stops here, so it is neither written nor cleared a second time.
        if (after == before || !IsOffered(quest)) return false;
        store(after);
        if (after < quest.Int("num1")) return false;
        cleared.push_back({{"title", quest.Text("title")}});
        return true;
    };

    for (const Row& slot : _player.Rows(kDailySlot)) {
        const Row* quest = _player.Master("daily_quest_master").Find("quest_id", slot.Int("quest_id"));
        const auto store = [&](int64_t after) { _player.Set(kDailySlot, slot.Int("u_id"), {{"progress", after}}); };
        // A slot may hold an id that the master table does not have, such as the 0 of `PickDaily`;
        // it is passed over.
        if (!quest || !isClearedNow(*quest, slot.Int("progress"), store)) continue;
        // A campaign multiplies only the drawn quests; special ones pay their reward as written.
        SendPresents(_player, Scaled(quest->Text("reward"), IsSpecial(*quest) ? 1 : DailyScale()),
                     "デイリークエスト報酬");
    }
    // No reward is sent for these. Reaching "num1" turns the state into `kClear`, and the result
    // of the check is not needed.
    for (const Row& quest : _player.Master("quest_master").Rows()) {
        isClearedNow(quest, RecordOf(quest).Int("progress"),
                     [&](int64_t after) { Store(quest, {{"progress", after}}); });
    }
}

Json Quests::List(bool isSpecial) const {
    Json entries = Json::object();
    // Only these two states are listed, so quests already received or not on offer are left out.
    for (const QuestUserState state : {QuestUserState::kClear, QuestUserState::kOrder}) {
        for (const Row& quest : _player.Master("quest_master").Rows()) {
            if (IsSpecial(quest) != isSpecial || StateOf(quest) != state) continue;
            entries[quest.Text("quest_id")] = EntryOf(quest, RecordOf(quest).Int("progress"), state);
        }
    }
    return entries;
}

void Quests::Receive(int64_t questId, RewardGrant& grant) {
    const Row& quest = _player.Master("quest_master").Get("quest_id", questId);
    Require(StateOf(quest) == QuestUserState::kClear, "the quest has no reward waiting");
    // The mark is what makes a second call fail the check above.
    Store(quest, {{"is_received", true}});
    grant.Give(quest.Text("reward"));
}

void Quests::ReceiveAll(bool isSpecial, RewardGrant& grant) {
    for (const Row& quest : _player.Master("quest_master").Rows()) {
        // The state is checked first because `Receive` refuses a quest that is not waiting, which
        // would end the whole run.
        if (IsSpecial(quest) == isSpecial && StateOf(quest) == QuestUserState::kClear)
            Receive(quest.Int("quest_id"), grant);
    }
}

Json Quests::DailyList() const {
    const DateTime today = StartOfDay(_player.call.now);
    Json list = Json::object();
    for (const Row& slot : _player.Rows(kDailySlot)) {
        const Row* quest = _player.Master("daily_quest_master").Find("quest_id", slot.Int("quest_id"));
        if (!quest) continue;
        const int64_t progress = slot.Int("progress");
        // A daily quest has no waiting state: its reward went to the present box when it was
        // cleared, so a full one counts as received.
        Json entry = EntryOf(*quest, progress,
                             progress < quest->Int("num1") ? QuestUserState::kOrder : QuestUserState::kRecieve);
        entry["u_id"] = slot.Text("u_id");
        entry["date"] = today.AddDays(1).ToString();
        list[slot.Text("u_id")] = entry;
    }
    // While the swap is unused this is the start of today, a time already reached; after it, the
    // start of tomorrow.
    return {{"list", list}, {"next_date", today.AddDays(HasSwappedToday() ? 1 : 0).ToString()}};
}

void Quests::SwapDaily(int64_t slotId) {
    const Row slot = _player.Get(kDailySlot, slotId);
    const Row& quest = _player.Master("daily_quest_master").Get("quest_id", slot.Int("quest_id"));
    Require(!HasSwappedToday() && !IsSpecial(quest) && slot.Int("progress") < quest.Int("num1"),
            "the quest cannot be swapped");
    // The old quest is still in its slot while `PickDaily` runs, so the player cannot get the same
    // one back.
    DealDaily(slotId, PickDaily());
    _player.Set(kDailyDays, {}, {{"swapped", GameDay(_player.call.now)}});
}

int64_t Quests::DailyScale() const {
    for (const Row& campaign : _player.Master("daily_quest_campaign_master").Rows()) {
        // The first open campaign in table order counts; overlapping ones are not combined.
        if (campaign.IsOpen(_player.call.now)) return campaign.Int("scale");
    }
    return 1;
}

void Quests::DealDaily(int64_t slotId, int64_t questId) {
    _player.Set(kDailySlot, slotId, {{"quest_id", questId}, {"progress", 0}});
}

int64_t Quests::PickDaily() const {
    std::vector<int64_t> choices;
    for (const Row& quest : _player.Master("daily_quest_master").Rows()) {
        if (!IsSpecial(quest)) choices.push_back(quest.Int("quest_id"));
    }
    // Quests in the slots are struck out, so the drawn ones differ from each other. When none is
    // left the result is 0 instead of a draw from an empty list.
    for (const Row& slot : _player.Rows(kDailySlot)) std::erase(choices, slot.Int("quest_id"));
    return choices.empty() ? 0 : _player.call.server.Service<Dice>().Pick(choices);
}

bool Quests::IsOffered(const Row& quest) const {
    return !IsSpecial(quest) ||
           _player.Master("special_quest_master").Get("special_id", quest.Int("special_id")).IsOpen(_player.call.now);
}

QuestUserState Quests::StateOf(const Row& quest) const {
    if (!IsOffered(quest)) return QuestUserState::kNone;
    const Row record = RecordOf(quest);
    // Must come before the look at progress: a received quest keeps its full progress and would
    // otherwise read as `kClear` and pay again.
    if (record.Flag("is_received")) return QuestUserState::kRecieve;
    return record.Int("progress") < quest.Int("num1") ? QuestUserState::kOrder : QuestUserState::kClear;
}

Row Quests::RecordOf(const Row& quest) const {
    const Row record = _player.Get(kQuest, quest.Int("quest_id"));
    if (!IsSpecial(quest)) return record;
    const Row* group = _player.Master("special_quest_master").Find("special_id", quest.Int("special_id"));
    // The reset is made on a copy and the stored row stays as it was until `Store` next writes it.
    return group && IsOfEarlierPeriod(record, *group) ? record.With({{"progress", 0}, {"is_received", 0}}) : record;
}

void Quests::Store(const Row& quest, const Json& changes) {
    // Starts from the record as the present round sees it. Writing `changes` alone would keep an
    // old round's "is_received" under a new date, and the quest would pass as already received.
    Json columns = RecordOf(quest).Columns();
    columns.update(changes);
    columns["update_date"] = _player.Now();
    _player.Set(kQuest, quest.Int("quest_id"), columns);
}

void Quests::DateOlderRecords() {
    for (const Row& record : _player.Rows(kQuest)) {
        if (record.Text("update_date") == kNoDate)
            _player.Set(kQuest, record.Int("quest_id"), {{"update_date", _player.Now()}});
    }
}

bool Quests::HasSwappedToday() const { return _player.Get(kDailyDays).Int("swapped") == GameDay(_player.call.now); }

}  // namespace veltrune::server
