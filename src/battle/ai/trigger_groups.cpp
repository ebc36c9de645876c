/*
 * Finds out which groups of triggers a unit on the board or a card still to be played has supports
 * for, and keeps the answers for four groups as flags.
 */
#include "battle/ai/trigger_groups.h"

#include "battle/ai/ai_utils.h"

namespace veltrune {

using namespace TriggerGroups;

TriggerFlags::TriggerFlags(const FieldCharacterController& unit)
    : always(unit.IsExistsSupportFromTrigger(AlwaysSupportTrigger)),
      trigger(unit.IsExistsSupportFromTrigger(TriggerSupportTrigger)),
      myTurnEnd(unit.IsExistsSupportFromTrigger(MyTurnEndSupportTrigger)),
      enemyTurnEnd(unit.IsExistsSupportFromTrigger(EnemyTurnEndSupportTrigger)) {}

TriggerFlags::TriggerFlags(const CardMasterValue& card, bool isCombo)
    : always(IsExistsInvokedTrigger(card, isCombo, AlwaysSupportTrigger)),
      trigger(IsExistsInvokedTrigger(card, isCombo, TriggerSupportTrigger)),
      myTurnEnd(IsExistsInvokedTrigger(card, isCombo, MyTurnEndSupportTrigger)),
      enemyTurnEnd(IsExistsInvokedTrigger(card, isCombo, EnemyTurnEndSupportTrigger)) {}

// One matching trigger is enough, and an empty group gives false. A card that is neither a unit
// nor equipment also gives false, so its flags are all unset.
bool IsExistsInvokedTrigger(const CardMasterValue& card, bool isCombo, const TriggerGroup& triggers) {
    return std::ranges::any_of(triggers, [&](CharacterTrigger trigger) {
        if (card.IsCharacter()) return AiUtils::FindSupport(*card.GetCharacterData(isCombo), trigger) != nullptr;
        return card.IsEquipment() && AiUtils::FindSupport(*card.GetEquipmentData(isCombo), trigger) != nullptr;
    });
}

}  // namespace veltrune
