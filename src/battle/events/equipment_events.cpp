// The events that attach and break equipment.

#include "battle/events/field_event_manager.h"
#include "battle/events/support/player_support_collection.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/scene/battle_scene_manager.h"
#include "fx/ability/support_effect_manager.h"

namespace veltrune {
namespace {

// Attaches equipment to a unit, breaks it, and shows a drawn card before passing it on to an
// ordinary equipment event. Each handler changes the board or starts a motion in Proc, and ends
// its event later from a callback tied to that event. Supports set off on the way are not run
// here: they go to the event manager as events of their own, which wait until the handler is idle
// again. The handlers share no state with each other and are reached through the registrations at
// the bottom.
class FieldEventEquipment : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const FieldEventModel& event = *eventData;
        const CardMasterValue& card = *event.GetCardMaster();
        BattleLogStart();
        BattleLogSetFrom(event.GetPlayerCamp(), card._cardId);
        const Ref<FieldCharacterController> unit = CharacterAt(event.GetFieldIndex());
        // With no unit left in the slot the event still counts as started. Its log entry, naming
        // the source alone, is pushed by EventEnd; returning false would drop the entry and log a
        // warning.
        if (!unit) {
            EventEnd();
            return true;
        }

        // Read before AddEquipment, because the unit's own supports are chosen further down by
        // whether it already carried equipment before this card.
        const bool wasEquipped = unit->IsEquipment();
        BattleLogSetTo(unit);
        unit->AddEquipment(card._cardId, event.IsCombo(), EndAction());
        PlayerData::GetPlayerData(event.GetPlayerCamp())->GetSupportCollection().AcceptForEquipment(*unit);

        // The supports of the card come first, and a silenced unit still gets them. Its own follow
        // in the second loop.
        for (const CharacterTrigger trigger : kTriggers) {
            const uint32_t supportId = card.GetEquipmentData(event.IsCombo())
                                           ->GetSupportIdFromTrigger(trigger, unit->GetCardMaster()->_category);
            // Id 0 means that the card has no support for the trigger, and it is tested first so
            // that no stub is built for it. A kEquipment support without a target is dropped,
            // while one for kEquipmentForCollection is queued without that test.
            if (supportId == 0 || (trigger == CharacterTrigger::kEquipment && !HasTarget(supportId, event))) continue;
            QueueSupport(event, trigger, supportId, card._cardId);
        }
        // Silence holds back the unit's own supports. True is still right, since the event is
        // under way and ends through the action given to AddEquipment.
        if (unit->IsSilence()) return true;
        for (const CharacterTrigger trigger : kTriggers) {
            const uint32_t supportId =
                unit->GetCharacterData()->GetSupportIdFromTrigger(wasEquipped, trigger, CardCategory::kNone);
            if (supportId != 0) QueueSupport(event, trigger, supportId, 0);
        }
        return true;
    }

private:
    static constexpr CharacterTrigger kTriggers[] = {CharacterTrigger::kEquipment,
                                                     CharacterTrigger::kEquipmentForCollection};

    // The target check works on cards, so the bare support id is wrapped in a stub card first.
    static bool HasTarget(uint32_t supportId, const FieldEventModel& event) {
        const CardMasterValue::Ptr stub = FieldEventModel::MakeStubCard(supportId);
        return BattleSceneManager::CheckSupportSelectTarget(SupportUtils::GetTargetField(*stub), *stub,
                                                            event.IsCombo());
    }

    static void QueueSupport(const FieldEventModel& event, CharacterTrigger trigger, uint32_t supportId,
                             uint32_t usingCardId) {
        // Decides whether the support is tied to the equipment. For slot 3, a tied support is
        // queued with 3 as its end slot and any other with -1. Collection supports are tied
        // whatever their master data says.
        const bool endsWithEquipment =
            trigger == CharacterTrigger::kEquipmentForCollection ||
            SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->_supportEndWhenEquipmentBreak;
        const int slot = event.GetFieldIndex();
        FieldEventManager::Instance().UseSupportFromSupportId(supportId, slot, event.GetPlayerCamp(), -1,
                                                              /*mainEvent=*/false, event.IsCombo(), slot,
                                                              endsWithEquipment ? slot : -1, std::nullopt, usingCardId);
    }
};

// Settles the rules of the break in Proc while the motion runs, and leaves the refresh of the unit
// and the gift of soul to OnBroken.
class FieldEventBreakEquipment : public FieldEventBase {
public:
    Kind GetEventKind() const override { return Kind::kBreakEquipment; }

    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const auto event = std::dynamic_pointer_cast<const BreakEquipmentEventModel>(eventData);
        const int fieldIndex = eventData->GetFieldIndex();
        const Ref<FieldCharacterController> unit = CharacterAt(fieldIndex);
        // Refused before anything has changed: the event is of another type, or an earlier event
        // has removed the unit.
        if (!event || !unit) return false;

        std::vector<FieldEquipmentModel> broken;
        // BreakEquipment has to fill the list before it returns, as the loop below reads it at
        // once. The callback must not use the list, a local that may be gone by then; it holds the
        // event itself to keep the model alive.
        unit->BreakEquipment(1, &broken, DuringThisEvent([this, event, unit] { OnBroken(*event, *unit); }));
        BattleLogStart();
        BattleLogSetFrom(unit);

        const PlayerCamp camp = unit->GetPlayerCamp();
        // Both players' collections are cleared for this slot, since either may hold a support
        // that came from the equipment. This is done before the break supports are queued.
        for (const PlayerCamp side : {camp, OtherCamp(camp)}) {
            PlayerData::GetPlayerData(side)->GetSupportCollection().RemoveCharacterSupportFromEquipmentCollection(
                fieldIndex);
        }
        Field::EndSupportsOfEquipment(fieldIndex, camp);

        for (const FieldEquipmentModel& equipment : broken) {
            BattleLogSetTo(camp, equipment.GetCardID(), -1, -1);
            QueueBreakSupport(*event, equipment);
            if (event->ModeFlag == BreakEquipmentFlags::kBrokeToStack) {
                FieldEventManager::Instance().StackEquipments().Add(equipment);
            }
        }
        return true;
    }

private:
    // A silenced equipment leaves no break support. The camp is taken from the slot, because a
    // break event can be built from a slot index alone, as UseEquipment does. The end slot is -1:
    // the equipment that could end the support is already gone.
    static void QueueBreakSupport(const FieldEventModel& event, const FieldEquipmentModel& equipment) {
        constexpr auto kTrigger = CharacterTrigger::kEquipmentBreak;
        const uint32_t supportId =
            equipment.GetEquipmentMaster()->GetSupportIdFromTrigger(kTrigger, CardCategory::kNone);
        if (supportId == 0 || equipment.IsSilenced()) return;
        const int slot = event.GetFieldIndex();
        FieldEventManager::Instance().UseSupportFromSupportId(supportId, slot, Field::CampOf(slot), -1,
                                                              /*mainEvent=*/false, event.IsCombo(), slot, -1,
                                                              std::nullopt, equipment.GetCardID(), kTrigger);
    }

    void OnBroken(const BreakEquipmentEventModel& event, FieldCharacterController& unit) {
        unit.SupportEffectManagement();
        const Ref<FieldCharacterController> receiver = CharacterAt(event.SupportFieldIndex);
        // The receiver is looked up after the motion, not in Proc. If it has left by then, or the
        // event gives no soul, the event simply ends.
        if (event.ModeFlag != BreakEquipmentFlags::kBrokeAndGiveSoul || !receiver) return EventEnd();

        const SupportMasterValue::Ptr gift = event.SupportData;
        gift->_soul = unit.GetNowSoul();
        // The captures are taken before AddSupport, so the log shows the soul from before the
        // gift: a receiver with 3 that gets 5 is logged as 3 with a change of 5.
        const Action end = DuringThisEvent([this, camp = receiver->GetPlayerCamp(), cardId = receiver->GetCardId(),
                                            soulBefore = receiver->GetNowSoul(), gain = gift->_soul] {
            // The gift is an entry of its own, after that of the break.
            EventEnd();
            // Starting an entry while another is open does nothing, so EventEnd has to push the
            // entry of the break first.
            BattleLogStart();
            BattleLogSetFrom(camp, cardId, soulBefore, gain);
            BattleLogEnd();
        });
        receiver->AddSupport(gift, unit.GetPlayerCamp(), 0, -1, -1, /*withEffect=*/true);
        // Comes after AddSupport so that the soul on display includes the gift.
        receiver->SetSoulView();
        gift->MakeCommonEffect(SlotAt(event.SupportFieldIndex)->GetPosition(), end, 1);
    }
};

/// Shows the equipment that was drawn, and attaches it through an ordinary equipment event.
class FieldEventRandomEquipment : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        // A slot is enough here. Whether a unit stands in it is looked up by the equipment event
        // that follows.
        const Ref<FieldController> slot = SlotAt(eventData->GetFieldIndex());
        if (!slot) return false;

        // The equipment is queued while this handler is still busy, so it can't start before
        // EventEnd has run its course. If the unit carries equipment at that moment, UseEquipment
        // also asks for a break.
        const Action attach = DuringThisEvent([this, eventData] {
            FieldEventManager::Instance().UseEquipment(eventData->GetSecondCardMaster()->_cardId,
                                                       eventData->GetFieldIndex(), eventData->GetPlayerCamp(),
                                                       /*mainEvent=*/false, /*isCombo=*/false);
            EventEnd();
        });
        const SupportMasterValue::Ptr support = eventData->GetCardMaster()->GetSupportData();
        // Without a unique effect the routine itself attaches the card once it is gone. With one,
        // the effect's callback does it and the routine gets no action, so the card is attached
        // once.
        if (support->GetSupportEffectKind() != SupportEffectKind::kCharacterUnique) {
            slot->StartRoutine(ShowCard(eventData, 0.8f, attach));
            return true;
        }
        SupportEffectManager::Instance().PlayEffect(
            SupportEffectKind::kCharacterUnique, support, eventData->GetPlayerCamp(), slot->GetFieldIndex(),
            FieldControllerList{slot}, [attach](Ref<FieldController>, bool) { attach(); },
            slot->Bind([slot, eventData] { slot->StartRoutine(ShowCard(eventData, 1, nullptr)); }));
        return true;
    }

private:
    static constexpr float kCardScale = 1.3f;
    static constexpr float kCardHeight = 2;
    static constexpr float kScaleSeconds = 0.3f;

    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned; references would dangle at the first wait.
    static Routine ShowCard(FieldEventModel::Ptr event, float seconds, Action onGone) {
        const auto card = FieldCardController::Create(event->GetPlayerCamp(), event->GetSecondCardMaster(), 0);
        card->SetPosition(SlotAt(event->GetFieldIndex())->GetPosition() + Vec3(0, kCardHeight, 0));
        card->SetLocalScale(0);
        card->ScaleTo(Vec3(kCardScale), kScaleSeconds, Ease::kInOutCubic);
        // The wait starts together with the growth. At 0.8 seconds the card grows for 0.3, stands
        // for 0.5, then shrinks for 0.3, so onGone is called after about 1.1 seconds.
        co_await Seconds(seconds);
        card->ScaleTo(Vec3(0), kScaleSeconds, Ease::kInOutCubic);
        co_await Seconds(kScaleSeconds);
        card->DestroySceneObject();
        Call(onGone);
    }
};

// These constructors fill the registry during static initialisation. The manager reads it once, in
// its constructor, so a later registration would get no handler.
const FieldEventRegistration<FieldEventEquipment> kEquipment(FieldEventModel::Kind::kEquipment);
const FieldEventRegistration<FieldEventBreakEquipment> kBreakEquipment(FieldEventModel::Kind::kBreakEquipment);
const FieldEventRegistration<FieldEventRandomEquipment> kRandomEquipment(FieldEventModel::Kind::kRandomEquipment);

}  // namespace
}  // namespace veltrune
