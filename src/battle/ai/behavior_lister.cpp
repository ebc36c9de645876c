/*
 * Lists the moves open to the computer player as entries in `_behaviorList`, without choosing
 * among them. Cards, units on the board and evolutions are listed by separate calls. Moves that
 * carry a support go through SetUsePatternSupport, which copies the half-filled behavior for each
 * target and calls itself when a second target is needed. Entries are appended and the list is not
 * cleared here, so the moves of several calls gather in it.
 */
#include "battle/ai/behavior_lister.h"

#include "battle/ai/ai_utils.h"
#include "battle/events/support/debut_support_variables.h"
#include "battle/events/support/support_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/master/target_status_masters.h"

namespace veltrune {
namespace {

using namespace AiUtils;

/// An empty slot fails any condition on its unit.
bool MeetsConditions(const Support& support, const Unit* unit, int senderSoul) {
    if (support._targetCategory != CardCategory::kAll) {
        if (!unit || unit->GetCardMaster()->_category != support._targetCategory) return false;
    }
    // A support without a status row sets no further condition, so even an empty slot passes here.
    const auto status = SupportTargetStatusMaster::Instance().TryGetValue(support._supportId);
    return !status || (unit && status->IsTargetable(*unit, senderSoul));
}

}  // namespace

void BehaviorLister::SetUsePatternCard(Ref<FieldCardController> card) {
    const CardMasterValue& row = *card->GetCardMaster();
    EnemyBehaviorValue behavior(card);
    if (!row.IsSelectCard()) return SetUsePatternAs(row, behavior);

    for (const uint32_t optionId : row.GetSelectCardIds()) {
        // Counted before the check, so a skipped option still takes its number: if the second of
        // three is of another kind, the first and the third stay two apart.
        ++behavior.SelectIndex;
        const CardMasterValue::Ptr option = FindCard(optionId);
        if (option && option->GetKind() == row.GetKind()) SetUsePatternAs(*option, behavior);
    }
}

void BehaviorLister::SetUsePatternAs(const CardMasterValue& row, const EnemyBehaviorValue& behavior) {
    const bool isCombo = _player.IsCombo();
    if (row.IsEquipment()) SetUsePatternEquip(*row.GetEquipmentData(isCombo), behavior);
    if (row.IsSupport()) SetUsePatternSupport(row.GetSupportData(isCombo), behavior);
    if (row.IsCharacter()) SetUsePatternUnit(*row.GetCharacterData(isCombo), behavior);
}

void BehaviorLister::SetUsePatternEquip(const EquipmentMasterValue& equipmentMaster,
                                        const EnemyBehaviorValue& behavior) {
    // The support for the equipment trigger decides the targets; when it has no row, nothing is
    // listed.
    SetUsePatternSupport(FindSupport(equipmentMaster, CharacterTrigger::kEquipment), behavior);
}

void BehaviorLister::SetUsePatternUnit(const CharacterMasterValue& characterMaster,
                                       const EnemyBehaviorValue& behavior) {
    const PlayerCamp camp = _player.GetPlayerCamp();
    BehaviorList summons;
    // A unit with a non-zero `_summonableField` is put on the other side, so the free slots are
    // looked for there.
    for (const int slot : Field::GetField(characterMaster._summonableField != 0 ? OtherCamp(camp) : camp)
                              ->CreateSummonableFieldIndexes()) {
        summons.emplace_back(behavior).FieldIndex = slot;
    }

    const DebutSupportVariables debut(characterMaster, _player);
    if (!debut.HasCharmSupport() && !debut.HasDebutSupport()) {
        _behaviorList.insert(_behaviorList.end(), summons.begin(), summons.end());
        return;
    }
    // Each support is taken by itself and combined with each free slot. Two supports with rows,
    // three slots and two targets apiece give 2 × 3 × 2 = 12 entries, before a charm's extra ones.
    // An identifier without a row adds nothing.
    for (const uint32_t supportId : {debut.CharmSupportId, debut.OtherTargetSupportId, debut.MineTargetSupportId}) {
        for (const EnemyBehaviorValue& summon : summons) SetUsePatternSupport(FindSupport(supportId), summon);
    }
}

void BehaviorLister::SetUsePatternSupport(const Support::Ptr& supportMaster, const EnemyBehaviorValue& behavior) {
    if (!supportMaster) return;
    // A support that asks for no target gives one entry, and a first target that was set on the
    // way here is kept.
    if (!supportMaster->ShouldRunTargetSelect()) return _behaviorList.push_back(behavior);

    const bool isSummon = behavior.GetSourceCardKind() == CardKind::kCharacter;
    // No value means that the support cannot run or cannot select; an empty list means that it
    // could, but no slot met the conditions. The empty list skips the fallback below, and leaves
    // an entry just for a summon with a charm.
    const std::optional<std::vector<int>> targets = TargetsOf(*supportMaster, behavior.GetSourceSoul());
    if (!targets) {
        // A unit is summoned, or evolves, even though its support finds nobody.
        if (isSummon || behavior.IsEvolution()) AddWithoutTargets(behavior);
        return;
    }

    const bool hasSecondTarget = supportMaster->IsSecondTargetSupport();
    for (const int target : *targets) {
        // A fresh copy for each target keeps one choice out of the next. Where a second target
        // follows, two first choices with three second ones each give six entries.
        EnemyBehaviorValue aimed = behavior;
        aimed.SetNextTargetIndex(target);
        if (hasSecondTarget) {
            SetUsePatternSupport(FindSupport(supportMaster->_secondTargetSupportId), aimed);
        } else {
            _behaviorList.push_back(aimed);
        }
    }
    // A charm support also lists the summon that aims at nobody, besides those that aim.
    if (!hasSecondTarget && supportMaster->_charm && isSummon) AddWithoutTargets(behavior);
}

std::optional<std::vector<int>> BehaviorLister::TargetsOf(const Support& support, int senderSoul) const {
    const FieldList fields = SupportUtils::GetTargetField(support);
    if (fields.empty()) return std::nullopt;
    if (support.GetRunConditions() != SupportRunConditions::kNone &&
        !SupportUtils::SupportRunConditions(support).CanRunnable(_player.GetPlayerCamp(), -1)) {
        return std::nullopt;
    }

    std::vector<int> targets;
    const auto consider = [&](Ref<FieldController> slot) {
        // What is gathered here is thrown away if the check below fails.
        if (MeetsConditions(support, slot->GetFieldCharacter(), senderSoul)) targets.push_back(slot->GetFieldIndex());
    };
    const CardMasterValue::Ptr stub = FieldEventModel::MakeStubCard(support._supportId);
    if (!BattleSceneManager::CheckSupportSelectTarget(fields, *stub, _player.IsCombo(), nullptr, false, consider)) {
        return std::nullopt;
    }
    return targets;
}

void BehaviorLister::AddWithoutTargets(EnemyBehaviorValue behavior) {
    // Both are cleared, since a first target may already be set when the search for the second
    // finds nobody. The parameter is a copy, so the caller's behavior keeps its targets.
    behavior.FirstTargetIndex = behavior.SecondTargetIndex = -1;
    _behaviorList.push_back(behavior);
}

void BehaviorLister::SetUsePatternFieldUnit(Ref<FieldController> field) {
    const Ref<Unit> attacker = field->GetFieldCharacter();
    // The slot passed in must hold a unit, as the attacker is used at once.
    if (!attacker->AvailableAttack()) return;
    const Ref<Field> otherSide = Field::GetField(OtherCamp(_player.GetPlayerCamp()));
    for (const Ref<FieldController>& target : otherSide->SelectFieldControllersWhereSummoned()) {
        if (!target->AvailableAttackTarget(attacker->GetAttackRange(), attacker)) continue;
        // Here `FieldIndex` is the slot under attack; for a summon it is the slot that the unit
        // goes to.
        _behaviorList.emplace_back(field).FieldIndex = target->GetFieldIndex();
    }
}

void BehaviorLister::SetUsePatternEvolution() {
    using enum CharacterTrigger;
    for (const Ref<FieldController>& slot :
         Field::GetField(_player.GetPlayerCamp())->SelectFieldControllersWhereSummoned()) {
        if (!slot->AvailableEvolution()) continue;
        const Unit& unit = *slot->GetFieldCharacter();
        const Support::Ptr evolution = FindSupport(*unit.GetCharacterData(), kEvolution, unit.IsEquipment());
        const CardMasterValue::Ptr evolved = evolution ? FindCard(evolution->_evolutionCardId) : nullptr;
        const CharacterMasterValue::Ptr form = evolved ? evolved->GetCharacterData() : nullptr;
        // The chain runs from the unit to its evolution support, on to the evolved card and to
        // that card's unit data. A gap anywhere means that this slot has no evolution to list.
        if (!form) continue;

        const EnemyBehaviorValue behavior(slot, evolved->_cardId);
        const auto supportIdOf = [&](CharacterTrigger trigger) {
            // Asks the evolved form and not the unit as it stands, though whether the unit is
            // equipped now still decides which support is found.
            return form->GetSupportIdFromTrigger(unit.IsEquipment(), trigger, CardCategory::kNone);
        };
        // A support that is named but has no row gives no candidate.
        const uint32_t onOther = supportIdOf(kEvolutionTargetOther);
        const uint32_t onItself = supportIdOf(kEvolutionTargetMine);
        if (onOther == 0 && onItself == 0) _behaviorList.push_back(behavior);
        SetUsePatternSupport(FindSupport(onOther), behavior);
        SetUsePatternSupport(FindSupport(onItself), behavior);
    }
}

}  // namespace veltrune
