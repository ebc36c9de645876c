/*
 * Turns a finished battle into class experience, win and loss counts and quest progress, and
 * reports them in the reply. Experience and counts are written to the same class row before it is
 * copied into the reply, so the client sees both changes at once.
 */
#include "server/player/battle_results.h"

#include <algorithm>

#include "server/player/player_tables.h"
#include "server/player/quests.h"

namespace veltrune::server {
namespace {

bool IsSolo(BattleKind kind) { return kind == BattleKind::kStory || kind == BattleKind::kPractice; }

int64_t ExperienceFor(const FinishedBattle& battle) {
    // Friends could hand each other wins.
    if (battle.kind == BattleKind::kFriend) return 0;
    if (IsSolo(battle.kind)) return battle.IsWin() ? 100 : 30;
    return battle.IsWin() ? 150 : 50;
}

/// Gives what was gained, which stops at the highest level.
int64_t GainExperience(Player& player, int64_t classId, int64_t amount) {
    const Row record = player.Get(kUserClass, classId);
    const int64_t before = record.Int("exp");
    int64_t level = record.Int("lv");
    // Starting from the present experience means that a class without steps gains nothing, and
    // that a total already above the table is never cut. With 950 before, 100 earned and a last
    // step at 1000, 1000 is stored and 50 returned.
    int64_t most = before;
    for (const Row& step : player.Master("class_level_master").Rows()) {
        if (step.Int("class") != classId) continue;
        most = std::max(most, step.Int("total_exp"));
        if (step.Int("total_exp") <= before + amount) level = std::max(level, step.Int("lv"));
    }
    const int64_t after = std::min(before + amount, most);
    player.Set(kUserClass, classId, {{"exp", after}, {"lv", level}, {"latest_lv", level}});
    return after - before;
}

}  // namespace

FinishedBattle FinishedBattle::FromRequest(const Call& call, BattleKind kind) {
    return {kind, static_cast<BattleResult>(call.Int("result", 1, 3)),
            static_cast<CardClass>(call.Int("class_id", 1, 5))};
}

void RecordBattle(Player& player, const FinishedBattle& battle, Json& reply) {
    const auto classId = static_cast<int64_t>(battle.cardClass);
    reply["class_exp"] = GainExperience(player, classId, ExperienceFor(battle));
    // A draw adds to neither count, yet it earns the same experience as a loss and still reaches
    // the quests.
    if (battle.result != BattleResult::kDraw) {
        const std::string mode = IsSolo(battle.kind) ? "single" : "multi";
        player.Add(kUserClass, classId, mode + (battle.IsWin() ? "_win_cnt" : "_lose_cnt"), 1);
    }
    reply["user_class"] = player.Payload(kUserClass, classId);

    const Json cleared = Quests(player).RecordBattle(battle.kind, battle.cardClass, battle.IsWin());
    if (!cleared.is_null()) reply["quest_clear"] = cleared;
}

}  // namespace veltrune::server
