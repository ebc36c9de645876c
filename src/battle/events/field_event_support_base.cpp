/*
 * Resolves a support for an event handler: settles which row really runs, queues part of its
 * effects as further events, and carries out the rest as steps of the running event. SupportProc
 * is the way in and wraps Resolve in a step of its own. BeginStep counts a step into
 * _processingCount and its callback counts it out again, while EventEnd holds back as long as that
 * count is above zero. ProcStart has to run first, since it clears the count and the end request
 * that the supports of one event share.
 */
#include "battle/events/field_event_support_base.h"

#include <algorithm>
#include <stdexcept>

#include "battle/events/field_event_manager.h"
#include "battle/events/support/player_support_collection.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/log/battle_log_manager.h"
#include "engine/core/guard.h"

namespace veltrune {
namespace {

using FollowUp = SupportEndAddSupportTirgger;

/// The shared row, or a copy when this use changes it.
SupportMasterValue::Ptr WorkingRow(const SupportProcArgs& args) {
    const SupportMasterValue& row = *args.supportData;
    // Master rows are shared, so a row that needs no change is passed on as it is, and the writes
    // below go to a clone.
    if (!args.isFieldSupport && row._soulOfRandom.empty() && row._damageOfRandom.empty()) return args.supportData;

    const SupportMasterValue::Ptr copy = row.Clone();
    if (args.isFieldSupport) {
        // The trick was played when the trap was laid.
        copy->SetTarget2(SupportTarget2::kCharacter);
        // With the id at 0, Resolve skips PerformTrickSupport, so the trap does not play its trick
        // a second time.
        copy->_trickSupportId = 0;
    }
    copy->TryResetSoulWithRandom();
    copy->TryResetDamageWithRandom();
    return copy;
}

// Files a support that must also reach units, equipment or hand cards that come later. A trap
// never gets this far into the switch: WorkingRow has set its target2 to kCharacter, which falls
// to the default.
void RegisterStandingSupport(const SupportProcArgs& args) {
    const Ref<PlayerData> player = PlayerData::GetPlayerData(args.playerCamp);
    const uint32_t supportId = args.supportData->_supportId;
    switch (args.supportData->GetTarget2()) {
        case SupportTarget2::kCharacterIncludeAfters:
            return player->GetSupportCollection().Add(supportId, args.supportEndCharacterFieldIndex, false);
        case SupportTarget2::kCharacterOnEquipment:
            return player->GetSupportCollection().Add(supportId, args.supportEndEquipmentFieldIndex, true);
        case SupportTarget2::kHandIncludeAfters:
            return player->GetHandSupportCollection().Add(supportId, args.supportEndCharacterFieldIndex);
        default: return;
    }
}

void AttachEquipment(const SupportProcArgs& args) {
    FieldEventManager& events = FieldEventManager::Instance();
    const SupportMasterValue& row = *args.supportData;
    switch (row.GetAttachEquipment()) {
        case AttachEquipmentFlags::kNone: return;
        case AttachEquipmentFlags::kRandomFromMaster: {
            const uint32_t cardId =
                events.RandomEquipment(row._supportId, args.targetIndex, args.playerCamp, row.GetTargetClass());
            // A card id of 0 means that no equipment was picked, so there is nothing to log.
            if (cardId != 0) FieldEventBase::BattleLogSetTo(args.playerCamp, cardId);
            return;
        }
        case AttachEquipmentFlags::kFromStack:
            return events.StackEquipments().Accept(events, args.targetIndex, args.playerCamp);
    }
    // Throwing abandons the rest of Resolve, including the target step. RunStep absorbs the
    // failure, so the event can still end; events queued before this point are not taken back.
    throw std::out_of_range("attach_equipment");
}

// Covers only the two unconditional follow-ups: the delayed one is queued as a main event, the
// fast one is not. The follow-up that depends on the target belongs to RunTargetStep.
void QueueChainedSupport(const SupportProcArgs& args) {
    const SupportMasterValue& row = *args.supportData;
    const bool isDelayed = row.IsSupportEndAddSupport(FollowUp::kAlwaysDelay);
    if (!isDelayed && !row.IsSupportEndAddSupport(FollowUp::kAlwaysFast)) return;
    FieldEventManager::Instance().UseSupportFromSupportId(row._supportEndAddSupportId, args.supportFieldIndex,
                                                          args.playerCamp, args.targetIndex, /*mainEvent=*/isDelayed,
                                                          /*isCombo=*/false, args.supportFieldIndex);
}

}  // namespace

void FieldEventSupportBase::ProcStart() {
    FieldEventBase::ProcStart();
    _processingCount = 0;
    _isEndRequested = false;
    // Stays true if the event resolves no support, so EventEnd then leaves the temporary log
    // alone.
    _isLogging = true;
}

void FieldEventSupportBase::EventEnd() {
    // Asked for while two steps are open, the end is only noted here. The step that brings the
    // count to 0 calls again, and that call clears the note and goes through.
    _isEndRequested = _processingCount > 0;
    if (_isEndRequested) return;
    if (!_isLogging) BattleLogManager::Instance().ResetTmpLogIfMeaningless();
    FieldEventBase::EventEnd();
}

Action FieldEventSupportBase::BeginStep(Action then) {
    // Counted now, not when the callback runs, so the event already waits while an effect is still
    // playing.
    ++_processingCount;
    // Shared, so that copies of the returned callback use up the same action and the step is
    // counted out once, whichever copy is called first.
    auto completion = std::make_shared<Action>([this, then = std::move(then)] {
        if (then) RunStep(then);
        // The count drops only after `then` has run. If `then` begins a step of its own, the count
        // goes from 1 to 2 and back to 1, and the event stays open for the new step.
        if (--_processingCount <= 0 && _isEndRequested) EventEnd();
    });
    return DuringThisEvent([completion] { CallOnce(*completion); });
}

void FieldEventSupportBase::RunStep(const Action& step) {
    // Steps begun before a throw may never call back, so they are dropped from the count. If
    // Resolve runs at a count of 1, begins two steps and then throws, the count goes from 3 back
    // to 1, and its own completion brings it to 0.
    const int awaitedBefore = _processingCount;
    if (!RunGuarded("a support", step)) _processingCount = awaitedBefore;
}

void FieldEventSupportBase::SupportProc(SupportProcArgs args) {
    // Or-ed in, so a later support without the flag does not withdraw an end already asked for. It
    // is set before the step starts because the step may complete within this call, and its
    // completion has to see the request.
    _isEndRequested |= args.eventEndFlg;
    // The resolution counts as a step itself, so that a step that completes at once cannot end the event early.
    BeginStep([&] { Resolve(std::move(args)); })();
}

// The row can be replaced three times, and the order matters: the charging release first, then the
// appended support, and the working copy last, so that the random rolls and the trap's changes
// land on the row that finally runs.
void FieldEventSupportBase::Resolve(SupportProcArgs args) {
    const bool isChargingRelease = TryUseChargingSupport(args.playerCamp, args.supportData);
    if (isChargingRelease) BattleLogAssignChargingRelease();
    // Judged before WorkingRow clears the trick of a trap, so a trap with a trick still keeps its
    // log entry.
    _isLogging = IsLogging(*args.supportData);
    CheckTargetStatusAndAppendSupport(args.targetIndex, args.supportData);
    args.supportData = WorkingRow(args);

    const SupportMasterValue& row = *args.supportData;
    // Counted once, before the support changes the board, so its effects share one number. Without
    // a multiplier it is 0, so a reader has to test IsMultiplyFieldCategory before multiplying by
    // it.
    const int categoryCount = row.IsMultiplyFieldCategory()
                                  ? Field::GetCategoryCharacterCount(row._multiplyFieldCheckId, args.playerCamp)
                                  : 0;
    const Resolution support{args, categoryCount, isChargingRelease};

    // The events are queued before any step runs, so they come ahead of what the steps set off.
    RegisterStandingSupport(support);
    QueueCardEvents(support);
    QueueBoardEvents(support);
    QueueChainedSupport(support);

    RunTargetStep(support);
    if (row.IsSummonSupport()) PerformForSummon(support);
    if (row._trickSupportId != 0) PerformTrickSupport(row._trickSupportId, support);
    if (IsChargingSupportIncludedInCharge(row._chargingSupportId)) {
        PerformChargingSupport(row._chargingSupportId, support.playerCamp);
    }
}

void FieldEventSupportBase::QueueCardEvents(const Resolution& support) const {
    FieldEventManager& events = FieldEventManager::Instance();
    const SupportMasterValue& row = *support.supportData;
    const std::vector<PlayerCamp> camps = SupportUtils::GetTargetCamps(row.GetTarget1(), support.playerCamp);

    // A row that draws 2 with 3 matching characters draws 6 for each camp. With no match the
    // product is 0 and no draw is queued.
    const int drawCnt =
        static_cast<int>(row._drawCnt) * (row.IsMultiplyFieldCategory() ? support.fieldCategoryCount : 1);
    if (drawCnt > 0) {
        for (const PlayerCamp camp : camps) {
            DrawEventModel draw(camp, drawCnt);
            draw.SetUsingCardID(UsingCardId());
            events.Draw(draw);
        }
    }
    if (row.IsSearchCard()) {
        for (const PlayerCamp camp : camps) {
            SearchCardEventModel search(camp, row.GetSearchCardKind(), row._searchCardArgs);
            search.PostProcess = row.GetSearchCardPostProcess();
            search.SetUsingCardID(UsingCardId());
            events.SearchCard(search);
        }
    }
    if (row._randomDiscard) {
        // A single event carries all the camps, unlike the draws and searches above, which are
        // queued once per camp.
        DiscardEventModel discard(support.playerCamp, camps, row._discardArgs);
        discard.SetUsingCardID(UsingCardId());
        events.Discard(discard);
    }
}

void FieldEventSupportBase::QueueBoardEvents(const Resolution& support) {
    const SupportMasterValue& row = *support.supportData;
    if (row.IsDeckSummonSupport()) PerformForSummonFromDeck(support);
    if (row.IsHandSummonSupport()) PerformForSummonFromHand(support);
    TryRandomSummon(support);
    AttachEquipment(support);
    if (row.IsEvolution()) FieldEventManager::Instance().Evolution(row._evolutionCardId, support.targetIndex);
    if (const auto host = CharacterAt(support.supportEndCharacterFieldIndex)) host->PlayBuffHostEffect();
    TryPerformForSummonFromTrash(support);
}

// The first matching kind of target wins and returns; a row that matches none of them goes to the
// characters on the field. Only that last path can add the second support.
void FieldEventSupportBase::RunTargetStep(const Resolution& support) {
    const SupportMasterValue& row = *support.supportData;
    if (row.IsTargetNone()) return;
    if (row.IsTargetHand())
        return AddSupportToHandCards(support, SupportUtils::GetTargetHandRange(support.playerCamp, row));
    if (row.IsTargetCharacterInHandAndField()) return AddSupportToFieldCharactersAndHandCards(support);
    if (row.IsTargetCardsInDeck()) return AddSupportToDeckCards(support);
    if (row.IsRepeatDamage()) return PerformRepeatDamage(support);

    AddSupportToFieldCharacters(support);
    if (row.IsSupportEndAddSupport(FollowUp::kWhenTargetIsUnitOrField) && !row.IsTargetField()) {
        // Only the row is exchanged. Slots, camp and category count stay those of the first
        // support.
        Resolution secondary = support;
        secondary.supportData = SupportMaster::Instance().GetValueFromPrimaryKey(row._supportEndAddSupportId);
        AddSupportToFieldCharacters(secondary);
    }
}

void FieldEventSupportBase::CheckTargetStatusAndAppendSupport(int targetIndex, SupportMasterValue::Ptr& supportData) {
    if (!supportData->IsStatusCheckAppendSupport()) return;
    const auto check = StatusCheckAppendMaster::Instance().TryGetValue(supportData->_statusCheckAppendId);
    const Ref<FieldController> target = SlotAt(targetIndex);
    if (!check || !target) return;
    // A shape outside this range of the enum leaves the support unchanged, as a missing check row
    // or target slot does.
    if (check->GetCheckTarget() < SupportTarget3::kSingle || check->GetCheckTarget() > SupportTarget3::kBackRow) return;

    // A blank row that carries only the shape, so that the usual slot selection can be used for
    // the check. It looks at the side on which the target stands, whichever player uses the
    // support.
    SupportMasterValue area;
    area._target3 = check->GetCheckTarget();
    const FieldControllerList slots =
        SupportUtils::GetFieldControllersWithTarget3(area, {Field::GetField(target->GetPlayerCamp())}, target, false);
    // One unit has to meet all the required statuses itself. If both are asked for, an evolved
    // unit next to another one with dignity does not qualify.
    const bool qualifies = std::ranges::any_of(slots, [&](Ref<FieldController> slot) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        return unit && (!check->_isEvolution || unit->IsEvolutioned()) &&
               (!check->_isHaveDignity || unit->IsHaveDignity());
    });
    if (qualifies) supportData = SupportMaster::Instance().GetValueFromPrimaryKey(check->_appendSupportId);
}

bool FieldEventSupportBase::IsLogging(const SupportMasterValue& row) const {
    const Kind kind = GetEventKind();
    if (kind != Kind::kSummon && kind != Kind::kSupport && kind != Kind::kCharacterSupport &&
        kind != Kind::kCharacterSupportMultiSelect) {
        return true;
    }
    // Random damage is tested by its text, since the amount is not rolled until WorkingRow, which
    // runs after this check.
    const bool changesSoul = row._soul != 0 || row._damage != 0 || !row._damageOfRandom.empty() || row._destruction;
    const bool givesStatus = row._doubleAttack || row._hide || row._protection || row._sprint || row._slayer ||
                             row._invincible || row._bind || row._silence || row._charm;
    if (changesSoul || givesStatus || row._trickSupportId != 0) return true;

    const auto card = CardMaster::Instance().TryGetValue(UsingCardId());
    // What remains is a support card that changes no unit but adds to the charge. An unknown card
    // id gives false.
    return card && card->IsSupport() && IsChargingSupportIncludedInCharge(row._chargingSupportId);
}

}  // namespace veltrune
