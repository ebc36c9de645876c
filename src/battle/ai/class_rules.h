#pragma once

#include "battle/ai/ai_setting.h"
#include "battle/ai/enemy_behavior_value.h"

namespace veltrune {

/// What the priorities of the deck's class add to a card play. `canEvolve`: the side may still evolve, and it is time.
int ClassScore(const PlayerData& player, const AiSetting& setting, const EnemyBehaviorValue& val, bool canEvolve);

}  // namespace veltrune
