#pragma once

#include <map>
#include <vector>

#include "battle/ai/ai_setting.h"
#include "battle/ai/enemy_behavior_value.h"

namespace veltrune {

class SupportScorer;

/// Gives the candidates of one side their points, from its weights and from plain soul arithmetic.
class BehaviorScorer {
public:
    /// `canEvolve`: the side has evolutions left, and it is late enough in the battle.
    BehaviorScorer(const PlayerData& player, const AiSetting& setting, const AIAnalysis& analysis, bool canEvolve);

    void SetBehaviorPoint(EnemyBehaviorValue& val) const;
    /// Sorts scored candidates, best first, and drops the worthless ones and those that the strength holds back.
    void KeepWorthwhile(std::vector<EnemyBehaviorValue>& list) const;

private:
    void SetBehaviorPointSummonField();
    void SetBehaviorPointCard(EnemyBehaviorValue& val, SupportScorer& supports) const;
    void SetBehaviorPointUseEquipCard(EnemyBehaviorValue& val, SupportScorer& supports) const;
    void SetBehaviorPointUseSupportCard(EnemyBehaviorValue& val, SupportScorer& supports) const;
    void SetBehaviorPointUseUnitCard(EnemyBehaviorValue& val, SupportScorer& supports) const;
    void SetBehaviorPointAttack(EnemyBehaviorValue& val, SupportScorer& supports) const;
    void SetBehaviorPointEvolutionTiming(EnemyBehaviorValue& val) const;
    void SetBehaviorPointEvolution(EnemyBehaviorValue& val, SupportScorer& supports) const;

    const PlayerData& _player;
    const PlayerCamp _camp;
    const AiSetting& _setting;
    const AIAnalysis& _analysis;
    const bool _canEvolve;
    /// By board index: what a unit summoned there would gain from its neighbours.
    std::map<int, int> _summonFieldEvaluate;
};

}  // namespace veltrune
