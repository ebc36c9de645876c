#pragma once

#include "server/player/player.h"

namespace veltrune::server {

/// A finished battle, from one player's side.
struct FinishedBattle {
    /// Refuses the request unless its "result" and "class_id" are real ones.
    static FinishedBattle FromRequest(const Call& call, BattleKind kind);

    bool IsWin() const { return result == BattleResult::kWin; }

    BattleKind kind;
    BattleResult result;
    CardClass cardClass;
};

/// What every kind of battle earns: class experience, the class's record of wins and losses, and quest progress.
/// Adds "class_exp", "user_class" and, if any quest was cleared, "quest_clear" to the reply.
void RecordBattle(Player& player, const FinishedBattle& battle, Json& reply);

}  // namespace veltrune::server
