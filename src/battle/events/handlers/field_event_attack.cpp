/*
 * Settles one unit's attack in full and only then shows it. Proc gathers the occupied slots in
 * range and, on a first pass, may queue the attacker's supports and put the attack behind them. On
 * the pass that strikes, HitAround, Exchange and Present run in that order, and
 * OnEndedAttackMotion closes the event. They share a Battle whose counterList, attackDamages and
 * counterAttack run in parallel: index i means the same opponent in each.
 */
#include "battle/events/handlers/field_event_attack.h"

#include "battle/events/handlers/handler_utils.h"
#include "data/master/target_status_masters.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventAttack> kAttack(FieldEventModel::Kind::kAttack);

void EnqueueOwnSupport(const FieldCharacterController& unit, uint32_t supportId, int target) {
    Events().UseCharacterSupport(unit.GetFieldIndex(), target, unit.GetCardId(), supportId, -1, false);
}

// Takes the list by value and drops the slots without a unit. The code below relies on this when
// it dereferences GetFieldCharacter on these slots without a test.
FieldControllerList Occupied(FieldControllerList slots) {
    std::erase_if(slots, [](const FieldController* slot) { return !slot->IsSummon(); });
    return slots;
}

// Any other shape gives an empty list, so such a support hits nobody around the target.
FieldControllerList SlotsAround(Ref<FieldController> slot, SupportTarget3 shape) {
    const Ref<Field> side = Field::GetField(slot->GetPlayerCamp());
    if (shape == SupportTarget3::kSideRow) return side->GetFieldSideRow(slot);
    if (shape == SupportTarget3::kSideLine) return side->GetFieldSideLine(slot);
    return {};
}

void EnqueueBattledSupportsOf(const FieldCharacterController& owner, const FieldCharacterController& other) {
    for (const uint32_t supportId : owner.GetSupportIdsFromTrigger(CharacterTrigger::kBattled)) {
        // A row aimed at its own side goes to the owner, any other to the opponent. The camp
        // passed on stays the owner's even if the slot is the opponent's.
        const FieldCharacterController& target = SupportRow(supportId)->IsTargetMy() ? owner : other;
        if (target.IsDeath()) continue;
        const int slot = target.GetFieldIndex();
        Events().UseSupportFromSupportId(supportId, slot, owner.GetPlayerCamp(), slot, true, false, slot);
    }
}

}  // namespace

bool FieldEventAttack::Proc(const FieldEventModel::Ptr& eventData) {
    BattleLogStart();
    Battle battle{CharacterAt(eventData->GetFieldIndex()), SlotAt(eventData->GetTargetFieldIndex())};
    // Whatever reacted to the attack may have killed the attacker, or sent it back to the hand.
    if (!battle.fromCharacter || !battle.attackedSlot) {
        EventEnd();
        return true;
    }
    const Ref<Field> side = Field::GetField(battle.attackedSlot->GetPlayerCamp());
    battle.counterList =
        Occupied(side->GetAttackRangeFieldControllerList(battle.fromCharacter->GetAttackRange(), battle.attackedSlot));

    if (eventData->IsUseSupport() && TryEnqueueAttackSupports(battle)) {
        // Queued again with supports turned off, so the second pass goes straight to the blows and
        // cannot queue them once more. The range, the counters and the soul are then read afresh,
        // with what the supports have changed.
        Events().Attack(eventData->GetFieldIndex(), eventData->GetTargetFieldIndex(), false);
        EventEnd();
        return true;
    }

    // Read once, so counters do not weaken later blows: an attacker with 5 soul strikes its second
    // target with 5 even if the first one took 3 from it.
    const int attackSoul = battle.fromCharacter->GetNowSoul();
    HitAround(battle, attackSoul);
    Exchange(battle, attackSoul);
    Present(battle);
    return true;
}

// True when the attacker has any such support, even if none could be queued; the attack then comes again after them.
bool FieldEventAttack::TryEnqueueAttackSupports(const Battle& battle) {
    FieldCharacterController& attacker = *battle.fromCharacter;
    const std::vector<uint32_t> onAttack = attacker.GetSupportIdsFromTrigger(CharacterTrigger::kAttack);
    for (const uint32_t supportId : onAttack) {
        const bool aimsAtTarget = SupportRow(supportId)->_targetAttackCharacter;
        EnqueueOwnSupport(attacker, supportId,
                          aimsAtTarget ? battle.attackedSlot->GetFieldIndex() : attacker.GetFieldIndex());
    }

    const std::vector<uint32_t> forThisBattle = attacker.GetSupportIdsFromTrigger(CharacterTrigger::kBattleAndToMe);
    for (const uint32_t supportId : forThisBattle) {
        // Queued once per qualifying opponent: if two of three units in range pass the check, the
        // attacker gets the support twice.
        for (const Ref<FieldController>& slot : battle.counterList) {
            if (!BattleTargetStatusMaster::Instance().IsTargetable(supportId, *slot->GetFieldCharacter())) continue;
            EnqueueOwnSupport(attacker, supportId, attacker.GetFieldIndex());
            attacker.AddBattleSupport(supportId);
        }
    }
    return !onAttack.empty() || !forThisBattle.empty();
}

void FieldEventAttack::HitAround(Battle& battle, int attackSoul) {
    for (const uint32_t id : battle.fromCharacter->GetSupportIdsFromTrigger(CharacterTrigger::kAttackAndToAround)) {
        const SupportMasterValue::Ptr support = SupportRow(id);
        // Either the attacker's full soul or the fixed amount of the row. With a soul of 5 and a
        // _damage of 2, the hit starts from 5 or from 2, before the unit's own calculation.
        const int sideDamage = support->_soulDamage ? attackSoul : static_cast<int>(support->_damage);
        for (const Ref<FieldController>& slot : Occupied(SlotsAround(battle.attackedSlot, support->GetTarget3()))) {
            const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
            const int damage = unit->CalculateDamage(sideDamage, true);
            battle.aroundShape = support->GetTarget3();
            // The two lists grow together, so that the motion can pair unit and damage. A unit
            // reached by two supports is listed twice.
            battle.aroundUnits.push_back(unit);
            battle.aroundDamages.push_back(damage);
            BattleLogSetTo(unit, -damage);
            unit->Damage(damage);
        }
    }
}

void FieldEventAttack::Exchange(Battle& battle, int attackSoul) {
    FieldCharacterController& attacker = *battle.fromCharacter;
    // Every counter is fixed before any blow lands. A unit that a side hit has killed deals nothing, rather than heals.
    for (const Ref<FieldController>& slot : battle.counterList) {
        const int soul = std::max(slot->GetFieldCharacter()->GetNowSoul(), 0);
        battle.counterAttack.push_back(attacker.CalculateDamage(soul, true));
    }

    std::vector<int> deathList;
    bool hasAttackerDied = false;
    // The loop does not stop when the attacker dies, since the blows count as simultaneous: the
    // remaining targets are still struck and still counter.
    for (size_t i = 0; i < battle.counterList.size(); ++i) {
        FieldCharacterController& target = *battle.counterList[i]->GetFieldCharacter();
        const int before = target.GetNowSoul();
        const int damage = target.CalculateDamage(attackSoul, true);
        battle.attackDamages.push_back(damage);
        attacker.Attack(target.GetFieldIndex(), damage);
        target.Attack(attacker.GetFieldIndex(), battle.counterAttack[i]);

        if (target.IsDeath()) deathList.push_back(target.GetFieldIndex());
        hasAttackerDied |= attacker.IsDeath();
        // A kill is logged as the loss of what the unit had: with 3 soul and 5 damage the entry
        // shows -3. A survivor with 8 shows -5.
        BattleLogSetTo(target.GetPlayerCamp(), target.GetCardId(), before, target.IsDeath() ? -before : -damage);
        // Called both ways, as either side may own such a support. What it attaches to the
        // attacker no longer changes the counters, which were fixed before the loop.
        TryExecuteBattleSupport(attacker, target);
        TryExecuteBattleSupport(target, attacker);
    }

    // An attacker that fell in the exchange gets nothing for its kills.
    if (!hasAttackerDied) EnqueueKillSupports(attacker, deathList);
    // Counters of 2 and 1 are logged as -3 for a surviving attacker; a dead one shows the loss of
    // the whole soul it attacked with.
    const int counterTotal = std::accumulate(battle.counterAttack.begin(), battle.counterAttack.end(), 0);
    BattleLogSetFrom(attacker.GetPlayerCamp(), attacker.GetCardId(), attackSoul,
                     hasAttackerDied ? -attackSoul : -counterTotal);
}

void FieldEventAttack::EnqueueKillSupports(const FieldCharacterController& attacker,
                                           const std::vector<int>& deathList) {
    for (const uint32_t supportId : attacker.GetSupportIdsFromTrigger(CharacterTrigger::kKill)) {
        const bool isOnItself = SupportRow(supportId)->IsTargetMy();
        // Runs once per kill even when the support lands on the attacker itself, so two kills give
        // it twice.
        for (const int killed : deathList) {
            EnqueueOwnSupport(attacker, supportId, isOnItself ? attacker.GetFieldIndex() : killed);
        }
    }
}

void FieldEventAttack::TryExecuteBattleSupport(FieldCharacterController& offenser, FieldCharacterController& defenser) {
    for (const uint32_t supportId : offenser.GetSupportIdsFromTrigger(CharacterTrigger::kBattle)) {
        const SupportMasterValue::Ptr support = SupportRow(supportId);
        const auto attachTo = [&](FieldCharacterController& unit) {
            // Attached directly instead of queued, so it is in force before the next pair of
            // blows. The dead are passed over.
            if (!unit.IsDeath()) unit.AddSupport(support, unit.GetPlayerCamp(), 0, -1, -1, true);
        };
        const bool isOnOwner = support->IsTargetMy() || support->IsTargetAll();
        const bool isOnOther = support->IsTargetEnemy() || support->IsTargetAll();
        if (isOnOwner) attachTo(offenser);
        if (isOnOther) attachTo(defenser);
        if (!isOnOwner && !isOnOther) Log::Error("target1 of battle support {} is out of range", supportId);
    }
}

void FieldEventAttack::Present(const Battle& battle) {
    const Ref<FieldCharacterController> attacked = battle.attackedSlot->GetFieldCharacter();
    if (!attacked) {
        // Exchange has called Attack for each unit in range. If there was none, this call stands
        // in for it with no target and no damage.
        if (battle.counterList.empty()) battle.fromCharacter->Attack(-1, 0);
        return OnEndedAttackMotion(battle);
    }
    // The lambda keeps its own copy of the battle, because the one in Proc is gone by the time the
    // motion ends.
    battle.fromCharacter->PlayAttack(attacked, battle.counterList, battle.attackDamages, battle.aroundShape,
                                     battle.aroundUnits, battle.aroundDamages,
                                     DuringThisEvent([this, battle] { OnEndedAttackMotion(battle); }));
}

void FieldEventAttack::OnEndedAttackMotion(const Battle& battle) {
    FieldCharacterController& attacker = *battle.fromCharacter;
    for (size_t i = 0; i < battle.counterList.size(); ++i) {
        battle.counterList[i]->GetFieldCharacter()->PlayCounter(attacker, battle.counterAttack[i], nullptr);
    }
    attacker.UseAttackRange();
    // Has to come before EventEnd: the dead leave their slots when the event ends, and this still
    // reads the unit on each slot.
    TryEnqueueBattledSupport(attacker, battle.counterList);
    attacker.BattleSupportEnd();
    EventEnd();
}

void FieldEventAttack::TryEnqueueBattledSupport(const FieldCharacterController& offenser,
                                                const FieldControllerList& defensers) {
    // Runs per opponent, so an attacker that met three units can queue the same support three
    // times, while each opponent answers once.
    for (const Ref<FieldController>& slot : defensers) {
        const FieldCharacterController& defenser = *slot->GetFieldCharacter();
        EnqueueBattledSupportsOf(offenser, defenser);
        EnqueueBattledSupportsOf(defenser, offenser);
    }
}

}  // namespace veltrune
