/*
 * Applies supports that a unit on the board invokes, one or a pair. Proc packs a private copy of
 * the support row into SupportProcArgs, adjusts the copy's numbers, and hands Invoke a
 * continuation that calls SupportProc after the invocation. The arguments are captured by value,
 * since the continuation can outlive Proc. Invoke also stores the unit, which is held until
 * EventEnd.
 */
#include "battle/events/handlers/field_event_character_support.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/model/charging.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventCharacterSupport> kSingle(FieldEventModel::Kind::kCharacterSupport);
const FieldEventRegistration<FieldEventCharacterSupportMultiSelect> kPair(
    FieldEventModel::Kind::kCharacterSupportMultiSelect);

/// With a copy of the support's row, which the handlers go on to change.
SupportProcArgs ArgsFor(const FieldEventModel& event, const CardMasterValue& stub, int targetIndex) {
    return {.supportData = SupportRow(stub._statusId)->Clone(),
            .supportFieldIndex = event.GetFieldIndex(),
            .targetIndex = targetIndex,
            .playerCamp = Field::CampOf(event.GetFieldIndex()),
            .selectedIndex = event.GetTargetSelectIndex()};
}

/// The unit may have been replaced or silenced since its support was queued.
bool StillHasSupport(const FieldCharacterController& character, const CardMasterValue& stub) {
    // An unsilenced unit qualifies by its card alone. A silenced one needs more: the same card
    // with equipment that survives, or a support that it still has under this id, whatever its
    // card.
    const bool isSameCard = character.GetCardId() == stub._cardId;
    if (!character.IsSilence()) return isSameCard;
    return (isSameCard && character.IsEquipment() && character.IsSurviveEquipment()) ||
           character.IsSupportHaveCheck(stub._statusId);
}

void AddSoulDamage(SupportMasterValue& support, const FieldCharacterController* source) {
    // A negative soul counts as 0: damage 2 with soul 3 becomes 5, with soul -1 it stays 2.
    if (support._soulDamage && source) support._damage += std::max(source->GetNowSoul(), 0);
}

void Multiply(SupportMasterValue& support, int factor) {
    // A factor of 0 or less leaves the row alone, as 1 does, instead of wiping its numbers.
    if (factor <= 1) return;
    support._soul *= factor;
    support._heal *= factor;
    support._damage *= factor;
    support._slipDamage *= factor;
}

}  // namespace

void FieldEventUnitSupportBase::EventEnd() {
    FieldEventSupportBase::EventEnd();
    // The exchange lets go of the unit, so a second call does not touch its layer again. The reset
    // undoes the kDefault2 that the two-target Proc sets.
    if (const auto character = std::exchange(_character, nullptr)) character->SetLayerAllChildren(LayerKind::kDefault);
}

int FieldEventUnitSupportBase::EndSlotOf(const FieldCharacterController& character, uint32_t supportId) {
    const auto trigger = character.GetCharacterData()->GetSupportEndTrigger(character.IsEquipment(), supportId);
    return trigger == CharacterEndTrigger::kRemove ? character.GetFieldIndex() : -1;
}

void FieldEventUnitSupportBase::Invoke(FieldCharacterController& character, const SupportMasterValue& support,
                                       bool isCombo, Action then) {
    using enum FBXAllyKomaController::Invocations;
    _character = character;
    BattleLogSetFrom(&character);

    const bool isRelease =
        PlayerOf(character.GetPlayerCamp()).GetCharging().FindUsableChargingSupportMasteData(support) != nullptr;
    const bool useMotion = character.GetCharacterData()->_supportMotionKind == CharacterSupportMotionKind::kSlipDamage;
    Action next = DuringThisEvent(std::move(then));
    // With a motion the order is invocation, motion, `then`; without one the invocation leads
    // straight to `then`.
    if (useMotion) next = character.Bind(&FieldCharacterController::PlaySupportMotion, next);
    // A combo wins over a charge release when both hold.
    character.PlayInvocation(next, useMotion, isCombo ? kCombo : isRelease ? kCharged : kStd);
}

bool FieldEventCharacterSupport::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<CharacterSupportModel>();
    if (!event) return false;
    const CardMasterValue& stub = *event->GetCardMaster();
    const int slot = event->GetFieldIndex();
    SupportProcArgs args = ArgsFor(*event, stub, event->GetTargetFieldIndex());
    args.eventEndFlg = true;
    args.isCombo = event->IsCombo();
    BattleLogStart(event->IsCombo(), event->RouletteResult());

    const Ref<FieldCharacterController> character = CharacterAt(slot);
    // Has to precede the next check, which would end the event for a missing unit. The log then
    // takes its source from the card and soul kept in the event, and no invocation plays.
    if (!character && event->ForceUseSupport) {
        BattleLogSetFrom(args.playerCamp, stub._cardId, event->Soul);
        SupportProc(args);
        return true;
    }
    if (!character || !StillHasSupport(*character, stub)) {
        EventEnd();
        return true;
    }

    SupportMasterValue& support = *args.supportData;
    args.supportEndCharacterFieldIndex = EndSlotOf(*character, stub._statusId);
    if (support._supportEndWhenEquipmentBreak) args.supportEndEquipmentFieldIndex = slot;
    if (!support.IsSupportEndAddSupport(SupportEndAddSupportTirgger::kNone)) {
        args.supportEndAddSupportCharacterFieldIndex = slot;
    }
    // The soul goes in before the factor, so it is multiplied too: damage 1, soul 3 and factor 2
    // give (1 + 3) * 2 = 8, while the reverse order would give 5.
    AddSoulDamage(support, character);
    Multiply(support, event->GetSupportUpperNum());
    Invoke(*character, support, args.isCombo, [this, args] { SupportProc(args); });
    return true;
}

bool FieldEventCharacterSupportMultiSelect::Proc(const FieldEventModel::Ptr& eventData) {
    SupportProcArgs first = ArgsFor(*eventData, *eventData->GetCardMaster(), eventData->GetTargetFieldIndex());
    SupportProcArgs second =
        ArgsFor(*eventData, *eventData->GetSecondCardMaster(), eventData->GetSecondTargetFieldIndex());
    // Only the second support carries the end flag, as the event has to last through both.
    second.eventEndFlg = true;
    BattleLogStart(eventData->IsCombo());

    const Ref<FieldCharacterController> character = CharacterAt(eventData->GetFieldIndex());
    if (!character) {
        RunPair(first, second);
        return true;
    }

    first.supportEndCharacterFieldIndex = EndSlotOf(*character, first.supportData->_supportId);
    second.supportEndCharacterFieldIndex = first.supportEndCharacterFieldIndex;
    AddSoulDamage(*first.supportData, character);
    // The first target is about to leave the board, so its soul is read now.
    if (first.supportData->IsCollectCharacter()) AddSoulDamage(*second.supportData, CharacterAt(first.targetIndex));
    Invoke(*character, *first.supportData, eventData->IsCombo(), [this, first, second] { RunPair(first, second); });
    character->SetLayerAllChildren(LayerKind::kDefault2);
    return true;
}

void FieldEventCharacterSupportMultiSelect::RunPair(const SupportProcArgs& first, const SupportProcArgs& second) {
    SupportProc(first);
    // The counterpart of the early read in Proc: a target that is not collected is read after the
    // first support's SupportProc has returned. If its slot is empty by then, nothing is added.
    if (!first.supportData->IsCollectCharacter()) AddSoulDamage(*second.supportData, CharacterAt(first.targetIndex));
    SupportProc(second);
}

}  // namespace veltrune
