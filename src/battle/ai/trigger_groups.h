#pragma once

#include <vector>

#include "shared/support_define.h"

namespace veltrune {

class FieldCharacterController;
class CardMasterValue;

using TriggerGroup = std::vector<CharacterTrigger>;

/// The kinds of ability that the weights tell apart.
namespace TriggerGroups {

using enum CharacterTrigger;
inline const TriggerGroup AlwaysSupportTrigger{kSummoned};
inline const TriggerGroup TriggerSupportTrigger{
    kAttack,       kKill,           kCombo, kMyUnitSummon, kEnemyUnitSummon, kMyUnitAttack,   kEnemyUnitAttack,
    kMyUnitDeath,  kEnemyUnitDeath, kTrick, kBattle,       kCharged,         kPlayedUnitCard, kEvolutionAnotherUnit,
    kBattleAndToMe};
inline const TriggerGroup MyTurnEndSupportTrigger{kMyTurnEnd};
inline const TriggerGroup EnemyTurnEndSupportTrigger{kEnemyTurnEnd};
inline const TriggerGroup DamageSupportTrigger{kDamageBefore, kDamageAfter, kDamageAfterIfAlive};
inline const TriggerGroup ComboHandSupportTrigger{kComboHand};
inline const TriggerGroup FinaleUnitSupportTrigger{kDeath};
inline const TriggerGroup FinaleEquipmentSupportTrigger{kEquipmentBreak};
inline const TriggerGroup FinaleSupportTrigger{kDeath, kEquipmentBreak};
inline const TriggerGroup EvolutionSupportTrigger{kEvolution};
inline const TriggerGroup CharmSupportTrigger{kSummonTargetCharm};

}  // namespace TriggerGroups

/// The four groups that earn the first four weights of most rows.
struct TriggerFlags {
    explicit TriggerFlags(const FieldCharacterController& unit);
    /// Of a unit or an equipment card as it would be played.
    TriggerFlags(const CardMasterValue& card, bool isCombo);

    bool always;
    bool trigger;
    bool myTurnEnd;
    bool enemyTurnEnd;
};

/// Whether a unit or an equipment card, as it would be played, has a support of the group.
bool IsExistsInvokedTrigger(const CardMasterValue& card, bool isCombo, const TriggerGroup& triggers);

}  // namespace veltrune
