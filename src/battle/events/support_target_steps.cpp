// The steps of FieldEventSupportBase that apply a support to slots, hand cards and deck cards.

#include "battle/events/field_event_manager.h"
#include "battle/events/field_event_support_base.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "engine/core/guard.h"
#include "fx/ability/support_effect_manager.h"
#include "fx/particle/particle_base.h"

namespace veltrune {
namespace {

using FollowUp = SupportEndAddSupportTirgger;

constexpr int kCommonEffectOrder = 1;

/// The slot that the area is measured from: the target or, for a support that was given none, the user.
int MeasuredIndex(const SupportProcArgs& args) {
    // Index 0 is a real slot, so only a negative target falls back. Target -1 with a user on slot
    // 4 measures from 4.
    return args.targetIndex >= 0 ? args.targetIndex : args.supportFieldIndex;
}

// With randoms on, each call draws from the battle's generator. Call it once per application and
// keep the list, since a second call could name other slots and would shift later draws.
FieldControllerList TargetSlots(const SupportProcArgs& args) {
    return SupportUtils::GetTargetFieldRange(FieldEventBase::SlotAt(MeasuredIndex(args)), *args.supportData,
                                             args.playerCamp, /*getRandom=*/true);
}

/// Queues a support as that of the unit on the slot; nothing when the unit has gone.
void QueueUnitSupport(int fieldIndex, int targetIndex, uint32_t supportId, int upperNum, int priority) {
    // The event needs the unit's card id, which is why a slot without a unit can't be used.
    const Ref<FieldCharacterController> unit = FieldEventBase::CharacterAt(fieldIndex);
    if (!unit) return;
    FieldEventManager::Instance().UseCharacterSupport(fieldIndex, targetIndex, unit->GetCardId(), supportId, -1,
                                                      /*isCombo=*/false, upperNum, priority);
}

void QueueFollowUpIfAlive(const SupportProcArgs& args, const FieldCharacterController& target) {
    const SupportMasterValue& row = *args.supportData;
    // Meant to be called after the support was added, so that a target it has just killed doesn't
    // count as alive.
    if (!row.IsSupportEndAddSupport(FollowUp::kAlive) || target.IsDeath()) return;
    const int owner = args.supportEndAddSupportCharacterFieldIndex;
    // The follow-up goes to the unit that owns it, as both user and target, and not to the unit
    // that was hit.
    QueueUnitSupport(owner, owner, row._supportEndAddSupportId, 0, FieldEventQueue::kPriorityFast);
}

// Only answers the question. ApplyToSlot and QueuePlainFollowUp each queue the follow-up with
// different users and indexes.
bool HasKilledForFollowUp(const SupportProcArgs& args, const FieldCharacterController& target) {
    return args.supportData->IsSupportEndAddSupport(FollowUp::kDead) && target.IsDeath();
}

/// The follow-up of a repeated hit, and of a support for hand and board.
void QueuePlainFollowUp(const SupportProcArgs& args, const FieldCharacterController* target) {
    // The slot may have held no unit.
    if (!target) return;
    QueueFollowUpIfAlive(args, *target);
    if (!HasKilledForFollowUp(args, *target)) return;

    const uint32_t supportId = args.supportData->_supportEndAddSupportId;
    const int owner = args.supportEndAddSupportCharacterFieldIndex;
    // An owner slot whose unit has gone queues nothing; it doesn't fall through to the case below.
    if (owner >= 0) return QueueUnitSupport(owner, owner, supportId, 0, FieldEventQueue::kPriorityDefault);
    // A negative owner means that no unit stands behind the support, so it is used in the player's
    // name.
    FieldEventManager::Instance().UseSupportFromSupportId(supportId, -1, args.playerCamp, -1, /*mainEvent=*/false,
                                                          /*isCombo=*/false);
}

/// The support that counts the units that were collected.
void QueueCollectEndSupport(const SupportProcArgs& args, size_t targetCount) {
    if (!args.supportData->IsCollectEndAddSupport()) return;
    // The count goes in as the upper number of the queued support.
    QueueUnitSupport(args.supportFieldIndex, args.targetIndex, args.supportData->_collectEndAddSupport,
                     static_cast<int>(targetCount), FieldEventQueue::kPriorityDefault);
}

void QueueEquipmentBreak(const SupportProcArgs& args, const FieldController& slot) {
    const BreakEquipmentFlags mode = args.supportData->GetBreakEquipment();
    if (mode == BreakEquipmentFlags::kNone) return;
    BreakEquipmentEventModel event(slot.GetFieldIndex());
    event.ModeFlag = mode;
    // Only this mode needs to know who broke the equipment and with which support, so the other
    // modes leave those fields as they were constructed.
    if (mode == BreakEquipmentFlags::kBrokeAndGiveSoul) {
        event.SupportFieldIndex = args.supportFieldIndex;
        event.SupportData = args.supportData->Clone();
    }
    FieldEventManager::Instance().BreakEquipment(event);
}

/// Adds what the follow-up takes over from one target, before the support changes it.
void NoteTargetData(const SupportMasterValue& row, const FieldController& slot,
                    std::optional<SupportTransferModel>& transfer) {
    if (!row.IsSupportEndAddSupport(FollowUp::kWhenUseTargetData)) return;
    // Created at the first target even if nothing is added, because its presence alone makes
    // AddSupportToFieldCharacters queue the follow-up.
    if (!transfer) transfer.emplace();
    // Souls are summed only if the follow-up itself deals soul damage. Targets with 3 and 5 souls
    // add 8 in total.
    if (slot.IsSummon() && SupportMaster::Instance().GetValueFromPrimaryKey(row._supportEndAddSupportId)->_soulDamage) {
        transfer->Damage += slot.GetFieldCharacter()->GetNowSoul();
    }
}

}  // namespace

// Applies the support to its area, then queues what has to follow once for the whole area. An
// empty area ends it here, without the sacrifice or any follow-up.
void FieldEventSupportBase::AddSupportToFieldCharacters(const Resolution& support) {
    const FieldControllerList slots = TargetSlots(support);
    if (slots.empty()) return;

    // Shared, because `work` and the completion are separate closures that an effect may run
    // later, and the completion must see what `work` has summed.
    const auto transfer = std::make_shared<std::optional<SupportTransferModel>>();
    const auto work = [this, support, transfer](Ref<FieldController> slot, bool withCommonEffect) {
        // Has to come first: ApplyToSlot changes the souls that are noted here.
        NoteTargetData(*support.supportData, *slot, *transfer);
        ApplyToSlot(support, *slot, withCommonEffect);
    };
    ApplyToSlots(support, slots, work, [this, support, transfer, count = slots.size()] {
        FieldEventManager& events = FieldEventManager::Instance();
        const SupportMasterValue& row = *support.supportData;
        QueueCollectEndSupport(support, count);
        if (SupportSacrificeMaster::Instance().FindSacrificeRecord(row._supportId)) {
            SacrificeEventModel sacrifice(row._supportId, support.supportFieldIndex, support.targetIndex,
                                          support.isChargingRelease);
            sacrifice.SetUsingCardID(UsingCardId());
            events.Sacrifice(sacrifice);
        }
        // Set only for a follow-up that uses target data. It is queued once with the sum over the
        // targets, not once per target.
        if (*transfer) {
            events.UseSupportFromSupportId(row._supportEndAddSupportId, support.supportFieldIndex, support.playerCamp,
                                           -1,
                                           /*mainEvent=*/false, /*isCombo=*/false, -1, -1, *transfer, UsingCardId(),
                                           CharacterTrigger::kNone, support.rouletteResult);
        }
    });
}

// Runs `work` on the slots and then `completion`. With an effect, both are handed to
// SupportEffectManager and may run after this method has returned, so they must not hold
// references to the caller's locals.
void FieldEventSupportBase::ApplyToSlots(const Resolution& support, const FieldControllerList& slots, SlotWork work,
                                         Action completion) {
    const SupportMasterValue& row = *support.supportData;
    if (row.IsSupportEffect()) {
        return SupportEffectManager::Instance().PlayEffect(row.GetSupportEffectKind(), support.supportData,
                                                           support.playerCamp, support.supportFieldIndex, slots,
                                                           Guarded(std::move(work)), BeginStep(std::move(completion)));
    }
    // One event takes all the slots together. `work` isn't run for any of them, but `completion`
    // still is.
    if (row.IsCollectAllCharacter()) {
        FieldEventManager::Instance().CollectAllCharacter(row._supportId, slots, support.playerCamp, UsingCardId(),
                                                          support.isCombo);
    } else {
        for (const Ref<FieldController>& slot : slots) work(slot, true);
    }
    completion();
}

// Used where an effect calls the work. The direct loops call theirs unwrapped.
FieldEventSupportBase::SlotWork FieldEventSupportBase::Guarded(SlotWork work) {
    return Bind([work = std::move(work)](Ref<FieldController> slot, bool withCommonEffect) {
        RunGuarded("a support", [&] { work(slot, withCommonEffect); });
    });
}

// The full treatment of one slot: log, support, soul copy, events and follow-ups. The slot may be
// empty, in which case it still gets the support and its events, but no log entry or follow-up.
void FieldEventSupportBase::ApplyToSlot(const Resolution& support, FieldController& slot, bool withCommonEffect) {
    const SupportMasterValue& row = *support.supportData;
    const Ref<FieldCharacterController> unit = slot.GetFieldCharacter();
    // Logged before AddSupport, so that the entry holds the soul from before the change.
    BattleLogSetToBeforeAddSupport(support, unit);
    slot.AddSupport(support.supportData, support.playerCamp, support.fieldCategoryCount,
                    support.supportEndCharacterFieldIndex, support.supportEndEquipmentFieldIndex, withCommonEffect,
                    UsingCardId());
    // Comes after AddSupport, so the soul that is copied already includes what this support did to
    // the target.
    const bool hasCopied = TryCopyTheSoul(support, slot, withCommonEffect);
    if (unit) unit->SetSoulView();
    // After a copy the common effect has been shown on the user instead.
    if (withCommonEffect && !hasCopied) row.MakeCommonEffect(slot.GetPosition(), nullptr, kCommonEffectOrder);

    QueueSlotEvents(support, slot);
    QueueEquipmentBreak(support, slot);
    if (!unit) return;
    QueueFollowUpIfAlive(support, *unit);
    // Unlike the follow-up for survivors, this one is used from the support's own slot and takes
    // the roulette result along.
    if (HasKilledForFollowUp(support, *unit)) {
        FieldEventManager::Instance().UseSupportFromSupportId(
            row._supportEndAddSupportId, support.supportFieldIndex, support.playerCamp, -1, /*mainEvent=*/false,
            /*isCombo=*/false, support.supportFieldIndex, -1, std::nullopt, 0, CharacterTrigger::kNone,
            support.rouletteResult);
    }
}

// The reduced form for repeated hits and for supports that reach hand and board. It copies no soul
// and queues nothing, so callers add the events and follow-ups that they want.
void FieldEventSupportBase::ApplyPlainlyToSlot(const Resolution& support, FieldController& slot,
                                               bool withCommonEffect) {
    const Ref<FieldCharacterController> unit = slot.GetFieldCharacter();
    BattleLogSetToBeforeAddSupport(support, unit);
    slot.AddSupport(support.supportData, support.playerCamp, support.fieldCategoryCount,
                    support.supportEndCharacterFieldIndex, support.supportEndEquipmentFieldIndex, /*withEffect=*/true,
                    0);
    if (unit) unit->SetSoulView();
    if (withCommonEffect) support.supportData->MakeCommonEffect(slot.GetPosition(), nullptr, kCommonEffectOrder);
}

// Brings the user's soul to that of the target. True tells ApplyToSlot to leave out the target's
// common effect.
bool FieldEventSupportBase::TryCopyTheSoul(const Resolution& support, const FieldController& slot,
                                           bool withCommonEffect) {
    const Ref<FieldCharacterController> user = CharacterAt(support.supportFieldIndex);
    if (!support.supportData->_isCopyTheSoul || !user || !slot.IsSummon()) return false;

    // The copy is made as a support worth the difference. A target with 7 and a user with 4 give
    // 3; a target with 2 and a user with 5 give -3.
    const auto difference = MakeSoulSupport(slot.GetFieldCharacter()->GetNowSoul() - user->GetNowSoul());
    difference->MakeCommonEffect(user->GetPosition(), nullptr, kCommonEffectOrder);
    user->AddSupport(difference, support.playerCamp, support.fieldCategoryCount, support.supportEndCharacterFieldIndex,
                     support.supportEndEquipmentFieldIndex, withCommonEffect);
    user->SetSoulView();
    return true;
}

// These changes are queued, not made here, so the slot is still as it was when this returns. The
// kinds don't exclude each other: one support can queue several.
void FieldEventSupportBase::QueueSlotEvents(const Resolution& support, const FieldController& slot) const {
    FieldEventManager& events = FieldEventManager::Instance();
    const SupportMasterValue& row = *support.supportData;
    const int index = slot.GetFieldIndex();
    if (row.IsCopyEquipmentFromField()) {
        events.CopyEquipmentFromField(index, row._copyEquipmentArgs, row._cannotCopyEquipmentUseSupportId,
                                      support.playerCamp);
    }
    if (row.IsCollectEquipment()) events.CollectEquipment(index);
    if (row.IsCollectCharacter()) {
        events.CollectCharacter(row._supportId, index, support.supportFieldIndex, support.playerCamp, support.isCombo,
                                UsingCardId());
    }
    // A card id of 0 means no transformation.
    if (row._transformCardId != 0) {
        BattleLogSetTo(slot.GetFieldCharacter());
        events.CardTransform(row._transformCardId, index);
    }
}

void FieldEventSupportBase::AddSupportToHandCards(const Resolution& support,
                                                  const std::vector<Ref<FieldCardController>>& cards) {
    if (cards.empty()) return;
    // Doesn't capture the event itself, just a copy of the support, because an effect may call it
    // later.
    const auto work = [support](Ref<FieldCardController> card, bool withCommonEffect) {
        BattleLogSetToBeforeAddSupport(support, card->GetPlayerCamp(), card->GetCardId(), card->GetStatusSoul(),
                                       /*isHand=*/true, -1);
        card->AddSupport(support.supportData, support.supportEndCharacterFieldIndex, withCommonEffect);
    };
    const SupportMasterValue& row = *support.supportData;
    // The effect is shown only for the local player's hand. The opponent's cards get the support
    // at once and without it.
    if (row.IsSupportEffect() && support.playerCamp == PlayerCamp::kMy) {
        return SupportEffectManager::Instance().PlayEffect(row.GetSupportEffectKind(), support.supportData,
                                                           support.playerCamp, support.supportFieldIndex, cards, work,
                                                           BeginStep());
    }
    for (const Ref<FieldCardController>& card : cards) work(card, true);
}

void FieldEventSupportBase::AddSupportToFieldCharactersAndHandCards(const Resolution& support) {
    // Cards and slots are both chosen before anything is applied, so the changes to the hand can't
    // influence which slots are hit.
    const auto cards = SupportUtils::GetTargetHandRange(support.playerCamp, *support.supportData);
    const FieldControllerList slots = TargetSlots(support);
    AddSupportToHandCards(support, cards);
    // Ends just the board's part; the hand cards have been served by now.
    if (slots.empty()) return;

    const auto work = [this, support](Ref<FieldController> slot, bool withCommonEffect) {
        ApplyPlainlyToSlot(support, *slot, withCommonEffect);
        QueueSlotEvents(support, *slot);
        QueuePlainFollowUp(support, slot->GetFieldCharacter());
    };
    // Of the steps that close an ordinary support, only the collect support applies here.
    ApplyToSlots(support, slots, work, [support, count = slots.size()] { QueueCollectEndSupport(support, count); });
}

void FieldEventSupportBase::AddSupportToDeckCards(const Resolution& support) {
    const std::vector<size_t> positions = SupportUtils::GetTargetDeckRange(support.playerCamp, *support.supportData);
    // Must stay a reference, or the supports would be added to a copy. The positions are valid as
    // long as the deck isn't reordered between the search and the loop.
    auto& deck = PlayerData::GetPlayerData(support.playerCamp)->GetDeckList();
    for (const size_t position : positions) deck.at(position).AddSupport(support.supportData);
    if (positions.empty() || !support.supportData->IsHaveDignity()) return;

    const Vec3 overDeck = support.playerCamp == PlayerCamp::kMy ? Vec3(-13.66f, 1, -21.5f) : Vec3(-13.56f, 1, 24.07f);
    // A step is begun only when there is a particle whose end can call it back.
    if (const auto particle = PlayParticle("Battle/Effect/Lume/DignityOperate", overDeck)) {
        particle->SetPlayEndCallback(BeginStep());
    }
}

void FieldEventSupportBase::PerformRepeatDamage(const Resolution& support) {
    // Damage is dealt for good, so nothing's leaving ends it.
    Resolution hit = support;
    hit.supportEndCharacterFieldIndex = hit.supportEndEquipmentFieldIndex = -1;
    const auto work = [hit](Ref<FieldController> slot, bool withCommonEffect) {
        // Empty slots are skipped here, whereas an ordinary support is added to them too.
        if (!slot->IsSummon()) return;
        ApplyPlainlyToSlot(hit, *slot, withCommonEffect);
        QueuePlainFollowUp(hit, slot->GetFieldCharacter());
    };

    const SupportMasterValue& row = *support.supportData;
    if (row.IsSupportEffect()) {
        // The effect gets the slot to measure from instead of a list of targets, as these are
        // chosen anew for each hit.
        return SupportEffectManager::Instance().PlayEffect(row.GetSupportEffectKind(), support.supportData,
                                                           support.playerCamp, support.supportFieldIndex,
                                                           MeasuredIndex(support), Guarded(work), BeginStep());
    }
    // The count gives the repeats after the first hit, so 0 hits once and 2 hits three times.
    for (int pass = 0; pass <= row._repeatDamageCnt; ++pass) {
        // Chosen again on each pass, so a random area can strike other slots each time. A pass
        // that finds no slot ends the rest.
        const FieldControllerList slots = TargetSlots(support);
        if (slots.empty()) return;
        for (const Ref<FieldController>& slot : slots) work(slot, true);
    }
}

void FieldEventSupportBase::BattleLogSetToBeforeAddSupport(const Resolution& support, PlayerCamp targetCamp,
                                                           uint32_t cardID, int soul, bool isHand, int fieldIndex) {
    // A trap's place is a secret, and the other kinds are logged by the events that they queue.
    const SupportMasterValue& row = *support.supportData;
    const bool summons =
        row.IsSummonSupport() || row.IsDeckSummonSupport() || row.IsHandSummonSupport() || row.IsRandomSummonSupport();
    if (row.IsTargetField() || summons || row.IsCollectCharacter() || row._trickSupportId != 0 ||
        SupportSacrificeMaster::Instance().ContainsFromPrimaryKey(row._supportId)) {
        return;
    }
    // Destruction is logged as the loss of the whole soul: 6 becomes -6. For the rest the change
    // is worked out from the row, since the support hasn't been added yet.
    const int change =
        row.IsDestruction() ? -soul : SupportUtils::TryExeAddSupportSoulForLog(row, support.playerCamp, 0);
    BattleLogSetTo(targetCamp, cardID, soul, change, isHand, /*isChangedSoul=*/false, fieldIndex);
}

void FieldEventSupportBase::BattleLogSetToBeforeAddSupport(const Resolution& support,
                                                           const FieldCharacterController* unit) {
    // An empty slot has nothing to log.
    if (!unit) return;
    BattleLogSetToBeforeAddSupport(support, unit->GetPlayerCamp(), unit->GetCardId(), unit->GetNowSoul(),
                                   /*isHand=*/false, unit->GetFieldIndex());
}

}  // namespace veltrune
