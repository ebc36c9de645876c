/*
 * Turns a card play into calls on the event manager, in a fixed order. Support and equipment cards
 * take one path, and a unit picked from a choice takes the other, which summons it before queuing
 * its own supports. Negative indexes mean that no slot was given, and a support id of 0 means that
 * there is no support.
 */
#include "battle/events/card_plays.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "data/master/support_rule_masters.h"

namespace veltrune::CardPlays {
namespace {

SupportMasterValue::Ptr SupportRow(uint32_t supportId) {
    return SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
}

// The caller makes sure that the second index is not negative. A row without a second-target
// support queues nothing.
void EnqueueSecondTargetSupport(const Play& play, const SupportMasterValue& inEffect) {
    const int slot = play.secondTargetFieldIndex;
    if (!inEffect.IsSecondTargetSupport()) return;
    FieldEventManager::Instance().UseSupportFromSupportId(inEffect._secondTargetSupportId, slot, play.camp, slot, true,
                                                          play.isCombo, slot);
}

void EnqueueDebutSupport(const Play& play, uint32_t supportId, int singleTarget) {
    FieldEventManager& events = FieldEventManager::Instance();
    const uint32_t cardId = play.card->_cardId;
    // Without a second target the support goes to singleTarget. With one, that argument is not
    // used and both targets come from the play.
    if (play.secondTargetFieldIndex < 0) {
        events.UseCharacterSupport(play.fieldIndex, singleTarget, cardId, supportId, play.selectedIndex, play.isCombo);
        return;
    }
    events.UseCharacterSupportMultiSelect(play.fieldIndex, play.targetFieldIndex, play.secondTargetFieldIndex, cardId,
                                          supportId, SupportRow(supportId)->_secondTargetSupportId, play.selectedIndex,
                                          play.isCombo);
}

}  // namespace

// A trick id settles the matter: charges are not looked at, and a turned id of 0 keeps the support
// as it is. The player is just read, so asking does not turn the roulette.
SupportMasterValue::Ptr SupportInEffect(const SupportMasterValue::Ptr& support, const PlayerData& player) {
    if (support->_trickSupportId != 0) {
        const auto trick = TrickSupportMaster::Instance().GetValueFromPrimaryKey(support->_trickSupportId);
        const uint32_t turned = player.GetRoulette().GetTurnedSupportId(*trick);
        return turned != 0 ? SupportRow(turned) : support;
    }
    const auto release = player.GetCharging().FindUsableChargingSupportMasteData(*support);
    return release ? SupportRow(release->_releasedSupportId) : support;
}

void EnqueueSupportOrEquipment(const Play& play) {
    FieldEventManager& events = FieldEventManager::Instance();
    const CardMasterValue& card = *play.card;
    Field::CheckPlayCardInducingSupport(play.camp, card.GetKind(), -1, card, play.isCombo);
    // Equipment ends here, so the second-target and combo steps below are for support cards alone.
    if (card.IsEquipment()) return events.UseEquipment(card._cardId, play.fieldIndex, play.camp, true, play.isCombo);

    const bool hasSecondTarget = play.secondTargetFieldIndex >= 0;
    // With a second target the slot of the first one takes the place of the selected index.
    events.UseSupport(card._cardId, play.fieldIndex, play.camp, hasSecondTarget ? play.fieldIndex : play.selectedIndex,
                      true, play.isCombo, play.handSupports);
    if (hasSecondTarget) {
        const PlayerData& player = *PlayerData::GetPlayerData(play.camp);
        // The second target belongs to the row that the roulette or the charges put in effect,
        // which may differ from the row printed on the card.
        EnqueueSecondTargetSupport(play, *SupportInEffect(card.GetSupportData(play.isCombo), player));
    }
    if (play.isCombo) Field::CheckComboSupportCardInducingSupport(play.camp, -1, card);
}

void EnqueueChosenUnit(const Play& play) {
    FieldEventManager& events = FieldEventManager::Instance();
    const uint32_t cardId = play.card->_cardId;
    // Looks up the unit's support for a trigger in its normal or combo row; the tests below treat
    // 0 as none.
    const auto supportOf = [row = play.card->GetCharacterData(play.isCombo)](CharacterTrigger trigger) {
        return row->GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
    };

    // The summon is queued first because the supports below name the unit's slot as their source.
    events.Summon(cardId, play.fieldIndex, play.camp, true, play.isCombo, true, play.handSupports);
    if (const uint32_t played = supportOf(CharacterTrigger::kPlayedUnitCard)) {
        events.UseCharacterSupport(play.fieldIndex, -1, cardId, played, -1, play.isCombo);
    }
    const uint32_t onOther = supportOf(CharacterTrigger::kSummonTargetOther);
    // A support that needs a target is dropped if none was given. One that needs none is still
    // queued, with -1 as its target.
    if (onOther != 0 && (play.targetFieldIndex >= 0 || !SupportRow(onOther)->IsTakingTarget())) {
        EnqueueDebutSupport(play, onOther, play.targetFieldIndex);
    }
    if (const uint32_t onItself = supportOf(CharacterTrigger::kSummonTargetMine)) {
        // Without a second target, the unit's own slot is the target.
        EnqueueDebutSupport(play, onItself, play.fieldIndex);
    }
    // Comes last here, after the unit's own supports, and with its real slot, while
    // EnqueueSupportOrEquipment makes this check first and passes -1.
    Field::CheckPlayCardInducingSupport(play.camp, CardKind::kCharacter, play.fieldIndex, *play.card, play.isCombo);
}

}  // namespace veltrune::CardPlays
