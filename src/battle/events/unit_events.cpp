// The events that change one unit, and those that turn the opponent's actions into the local player's kind.

#include "battle/events/field_event_manager.h"
#include "battle/events/move_referee.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"

namespace veltrune {
namespace {

// Resolves a unit's dignity. As in the other classes here, a path that returns true has either
// called EventEnd() itself or handed EndAction() on to finish the event later. A path that returns
// false does neither.
class FieldEventDignity : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const Ref<FieldCharacterController> unit = CharacterAt(eventData->GetFieldIndex());
        // An empty slot, or a unit without dignity, leaves nothing to play, so the event is closed
        // here at once. Without this EventEnd() nothing on this path would finish it, since
        // EndAction() is handed over only below.
        if (!unit || !unit->IsHaveDignity()) {
            EventEnd();
            return true;
        }
        unit->ActivateDignity(EndAction());
        BattleLogStart();
        BattleLogSetFrom(unit->GetPlayerCamp(), eventData->CardIDUsingSupport());
        BattleLogSetTo(unit, unit->GetDignityValue());
        return true;
    }
};

class FieldEventEvolution : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const Ref<FieldController> slot = SlotAt(eventData->GetFieldIndex());
        // AvailableEvolution() has to imply an occupied slot, because the unit fetched below is
        // used without a null check.
        if (!slot || !slot->AvailableEvolution()) return false;

        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        const CardMasterValue::Ptr card = eventData->GetCardMaster();
        // A motion state name of 0 means that the unit has no support motion, so the invocation is
        // told to play without one.
        const bool useMotion = unit->GetCharacterData()->GetSupportMotionStateName() != 0;
        // The evolution runs in the callback given to PlayInvocation, and EndAction() goes to that
        // inner step, so the event lasts until the evolution is through and not just the
        // invocation. The unit and the card are captured by value because the callback may outlive
        // Proc.
        unit->PlayInvocation(DuringThisEvent([this, unit, card] { unit->Evolution(card, EndAction()); }), useMotion,
                             FBXAllyKomaController::Invocations::kStd);
        Field::CheckAnotherCharacterEvolutionInducingSupport(slot->GetFieldIndex(), *card);

        BattleLogStart(/*isCombo=*/false, RouletteResult::kNone, /*isEvolution=*/true);
        // The source is read from the unit and the target from the event's card. The entry
        // therefore relies on the unit still carrying its old card and soul at this point.
        BattleLogSetFrom(unit->GetPlayerCamp(), unit->GetCardId(), unit->GetNowSoul());
        BattleLogSetTo(unit->GetPlayerCamp(), card->_cardId);
        return true;
    }
};

class FieldEventCardTransform : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const Ref<FieldCharacterController> unit = CharacterAt(eventData->GetFieldIndex());
        if (!unit) return false;
        BattleLogStart();
        BattleLogSetFrom(unit->GetPlayerCamp(), eventData->GetCardMaster()->_cardId);
        unit->ModelChange(eventData->GetCardMaster(), EndAction());
        return true;
    }
};

// Checks an evolution announced by the other side, books it, and then requests the local evolution
// event followed by its support. The checks come first, so a rejected move changes neither the
// button nor the evolution count.
class FieldEventEnemyEvolution : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const int fieldIndex = eventData->GetFieldIndex();
        if (MoveReferee::Refuses(Field::CampOf(fieldIndex), [&] { return MoveReferee::JudgeEvolution(fieldIndex); })) {
            EventEnd();
            return true;
        }
        const Ref<FieldCharacterController> unit = CharacterAt(fieldIndex);
        // The card is the peer's word.
        if (!unit || !EvolvesInto(*unit, eventData->GetCardMaster()->_cardId)) return false;

        const PlayerCamp camp = Field::CampOf(fieldIndex);
        // The button is display only and may be absent, while the count in PlayerData rises either
        // way.
        if (const auto hud = Battle3DUI::GetInstance()) hud->GetClassButton(camp)->DownRestEvolutionNum();
        PlayerData::GetPlayerData(camp)->AddEvolutionCount();
        // Requested before the support, because the support is used under the card id of the
        // evolved unit.
        FieldEventManager::Instance().Evolution(eventData->GetCardMaster()->_cardId, fieldIndex);
        QueueEvolutionSupport(*eventData);
        EventEnd();
        return true;
    }

private:
    // Looks up the support that the unit's own data ties to the evolution trigger and compares its
    // target card with the announced one. An equipped unit may evolve by its plain or its
    // equipment support. For a unit without equipment the second call merely repeats the first.
    static bool EvolvesInto(const FieldCharacterController& unit, uint32_t cardId) {
        const auto leadsThere = [&](bool isEquipment) {
            const auto support = SupportMaster::Instance().TryGetValue(unit.GetCharacterData()->GetSupportIdFromTrigger(
                isEquipment, CharacterTrigger::kEvolution, CardCategory::kNone));
            return support && support->_evolutionCardId == cardId;
        };
        return leadsThere(false) || leadsThere(unit.IsEquipment());
    }

    static void QueueEvolutionSupport(const FieldEventModel& event) {
        const CardMasterValue& card = *event.GetCardMaster();
        const auto supportOf = [&](CharacterTrigger trigger) {
            return card.GetCharacterData()->GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
        };
        // A support aimed at another unit takes precedence over one aimed at the evolved unit
        // itself. With the unit on 3 and the target on 9, the former goes from 3 to 9 and the
        // latter from 3 to 3.
        const uint32_t onOther = supportOf(CharacterTrigger::kEvolutionTargetOther);
        const uint32_t supportId = onOther != 0 ? onOther : supportOf(CharacterTrigger::kEvolutionTargetMine);
        const int target = onOther != 0 ? event.GetTargetFieldIndex() : event.GetFieldIndex();
        // A negative target means that no unit was picked. The support is then left out, with no
        // fallback to the one aimed at the unit itself.
        if (supportId == 0 || target < 0) return;
        FieldEventManager::Instance().UseCharacterSupport(event.GetFieldIndex(), target, card._cardId, supportId, -1,
                                                          /*isCombo=*/false);
    }
};

// Turns an announced attack into the local attack event. Unlike the evolution above, a missing
// attacker still ends the event and returns true.
class FieldEventEnemyAttack : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const int fieldIndex = eventData->GetFieldIndex();
        const int targetIndex = eventData->GetTargetFieldIndex();
        if (MoveReferee::Refuses(Field::CampOf(fieldIndex),
                                 [&] { return MoveReferee::JudgeAttack(fieldIndex, targetIndex); })) {
            EventEnd();
            return true;
        }
        if (const Ref<FieldCharacterController> attacker = CharacterAt(fieldIndex)) {
            // The supports that this attack sets off on other units are checked before the attack
            // is requested, so whatever they request comes ahead of it.
            Field::CheckAnotherCharacterAttackInducingSupport(fieldIndex, *attacker);
            FieldEventManager::Instance().Attack(fieldIndex, targetIndex,
                                                 /*useAttackSupport=*/true);
        }
        EventEnd();
        return true;
    }
};

// These objects have namespace scope, so their constructors run during static initialisation
// without a caller. A new event class in this namespace needs its own line here to be tied to its
// kind.
const FieldEventRegistration<FieldEventDignity> kDignity(FieldEventModel::Kind::kDignity);
const FieldEventRegistration<FieldEventEvolution> kEvolution(FieldEventModel::Kind::kEvolution);
const FieldEventRegistration<FieldEventCardTransform> kCardTransform(FieldEventModel::Kind::kCardTransform);
const FieldEventRegistration<FieldEventEnemyEvolution> kEnemyEvolution(FieldEventModel::Kind::kEnemyEvolution);
const FieldEventRegistration<FieldEventEnemyAttack> kEnemyAttack(FieldEventModel::Kind::kEnemyAttack);

}  // namespace
}  // namespace veltrune
