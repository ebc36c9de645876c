/*
 * Three handlers that apply supports from different origins: a played support, the traps lying on
 * a slot, and a trick decided by the roulette. The first adjusts a copy of the support row and
 * leaves the end of the event to SupportProc through eventEndFlg. The trap handler runs the slot's
 * traps, perhaps after a delay, and ends the event once for them together. The trick handler waits
 * for its animation before it pulls triggers and ends.
 */
#include "battle/events/handlers/field_event_support.h"

#include "battle/events/handlers/handler_utils.h"
#include "fx/cutin/battle_cutins.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventSupport> kSupport(FieldEventModel::Kind::kSupport);
const FieldEventRegistration<FieldEventTrap> kTrap(FieldEventModel::Kind::kTrap);
const FieldEventRegistration<FieldEventTrick> kTrick(FieldEventModel::Kind::kTrick);

}  // namespace

bool FieldEventSupport::Proc(const FieldEventModel::Ptr& eventData) {
    const FieldEventModel& event = *eventData;
    const CardMasterValue& card = *event.GetCardMaster();
    // The combo row is used when the play is a combo and the card has one; otherwise the normal
    // row. It is cloned because the target range and the damage are changed below, which must not
    // alter the shared master data.
    const auto support =
        SupportRow(event.IsCombo() && card.IsComboCard() ? card._comboStatusId : card._statusId)->Clone();
    BattleLogStart(event.IsCombo(), event.RouletteResult());

    // An area that finds its own targets is still measured from some slot of the user's side.
    int target = event.GetFieldIndex();
    if (target < 0 && !support->IsTakingTarget() && support->IsTargetCharacter()) {
        target = event.GetPlayerCamp() == PlayerCamp::kMy ? 0 : Field::kFieldObjectMax;
        support->_targetRangeMyself = true;
    }
    // Damage adds up: a base of 2 with carried supports of 1 and 3 and a handed-on 2 gives 8.
    for (const SupportMasterValue::Ptr& carried : event.GetTransferSupports()) support->_damage += carried->_damage;
    if (const auto& handedOn = event.GetSupportTransferData()) support->_damage += handedOn->Damage;

    // The source is logged before SupportProc, so it precedes whatever the support itself logs.
    LogSource(event);
    SupportProc({.supportData = support,
                 .supportFieldIndex = event.GetEffectFieldIndex(),
                 .targetIndex = target,
                 .playerCamp = event.GetPlayerCamp(),
                 .selectedIndex = event.GetTargetSelectIndex(),
                 .eventEndFlg = true,
                 .supportEndEquipmentFieldIndex = event.GetSupportEndEquipmentFieldIndex(),
                 .isCombo = event.IsCombo()});
    return true;
}

void FieldEventSupport::LogSource(const FieldEventModel& event) {
    // An id of 0 means that no other card is named as the user, so the played card stands for
    // itself.
    const uint32_t cardId =
        event.CardIDUsingSupport() != 0 ? event.CardIDUsingSupport() : event.GetCardMaster()->_cardId;
    if (event.TriggerUsingSupport() == CharacterTrigger::kDeath) {
        BattleLogSetFrom(event.GetPlayerCamp(), cardId, 0, -1, false, true);
    } else {
        BattleLogSetFrom(event.GetPlayerCamp(), cardId);
    }
}

bool FieldEventTrap::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<TrapEventModel>();
    if (!event) return false;
    const Ref<FieldController> slot = SlotAt(event->GetFieldIndex());
    const Action perform = DuringThisEvent([this, slot] { Perform(*slot); });
    // A delay of 0 springs the traps inside Proc; a positive one leaves it to the slot's timer,
    // with the same action.
    if (event->DelaySec > 0) {
        slot->DelayMethod(perform, event->DelaySec);
    } else {
        perform();
    }
    return true;
}

void FieldEventTrap::Perform(FieldController& targetFC) {
    // An earlier event may have sprung them.
    if (!HasTrap(targetFC)) return EventEnd();

    const int slot = targetFC.GetFieldIndex();
    BattleLogStart();
    // The loop walks a copy of the list, since running a support may change the supports lying on
    // the slot.
    for (const SupportModel& trap : SupportModelList(targetFC.GetFieldSupport().GetList())) {
        BattleLogSetFrom(trap.GetPlayerCamp(), trap.UsingCardID());
        // The log names the camp that owns the trap, while the support runs for the camp of the
        // slot it lies on.
        SupportProc({.supportData = trap.GetSupportMasterValue(),
                     .supportFieldIndex = slot,
                     .targetIndex = slot,
                     .playerCamp = targetFC.GetPlayerCamp(),
                     .selectedIndex = slot,
                     .isFieldSupport = true});
    }
    // Called once, after the last trap's support has run.
    targetFC.ActivateTrap();
    EventEnd();
}

bool FieldEventTrick::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<TrickEventModel>();
    if (!event) return false;
    const PlayerCamp camp = event->GetPlayerCamp();
    const TrickSupportMasterValue::Ptr trick = event->GetTrickSupportMasterValue();
    const auto outcome = TryTurnRoulette(camp, static_cast<int16_t>(trick->_trickCount));
    // Without an outcome there is nothing to animate, so the event ends here and still counts as
    // handled.
    if (!outcome) {
        EventEnd();
        return true;
    }

    const auto piece = Anim2DClassGeshPiece::Create(outcome->isPremiumMode, outcome->result == RouletteResult::kHit);
    piece->SetAutoDestroy(true);
    piece->PlayAnimation(DuringThisEvent([this, camp, trick] {
        // The trigger depends on the trick's row, not on a hit; the result of the roulette affects
        // the animation piece. Triggers are pulled before the event ends.
        if (trick->_canPullTheTrigger) {
            PullTheTriggerToSummonedUnits(camp, CharacterTrigger::kTrick, FieldEventQueue::kPriorityFast);
        }
        EventEnd();
    }));
    return true;
}

}  // namespace veltrune
