// How units react to card plays and to what other units do.

#include "battle/events/field_event_manager.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"

namespace veltrune {
namespace {

using Handlers = std::vector<Field::InducingSupport>;

// Asks the unit for the supports it holds for this trigger and the card's category, and hands them
// to FieldEventManager one by one. With `alsoSelf` false, the unit that set off the trigger is
// passed over.
void CheckFieldCharacterInducingFromTrigger(Ref<FieldCharacterController> unit, CharacterTrigger trigger,
                                            int triggerFieldIndex, const CardMasterValue& card, bool alsoSelf) {
    if (!unit) return;
    const int ownIndex = unit->GetFieldIndex();
    if (!alsoSelf && ownIndex == triggerFieldIndex) return;
    for (const uint32_t supportId : unit->GetSupportIdsFromTrigger(trigger, card._category)) {
        // Without a trigger slot, as for deaths, which pass -1, the support falls back to the
        // unit's own slot. Unit in slot 2, trigger in slot 7: a support aimed at the trigger goes
        // to 7, another one goes to 2.
        const bool aimsAtTrigger =
            triggerFieldIndex >= 0 &&
            SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->IsTargetTriggerCharacter();
        FieldEventManager::Instance().UseCharacterSupport(ownIndex, aimsAtTrigger ? triggerFieldIndex : ownIndex,
                                                          unit->GetCardId(), supportId, -1, false, 0, 0);
    }
}

/// The handlers. "My" and "Enemy" are seen from the unit that reacts.
namespace InducingSupports {

// Fixes the trigger at compile time, so that the reactions share one signature and can be kept in
// a plain handler list.
template <CharacterTrigger Trigger, bool AlsoSelf = true>
void Fire(FieldController& slot, int triggerFieldIndex, const CardMasterValue& card) {
    CheckFieldCharacterInducingFromTrigger(slot.GetFieldCharacter(), Trigger, triggerFieldIndex, card, AlsoSelf);
}

constexpr Field::InducingSupport Combo = Fire<CharacterTrigger::kCombo>;
// A unit does not answer its own arrival, so both summon handlers turn `AlsoSelf` off.
constexpr Field::InducingSupport MyUnitSummoned = Fire<CharacterTrigger::kMyUnitSummon, false>;
constexpr Field::InducingSupport EnemyUnitSummoned = Fire<CharacterTrigger::kEnemyUnitSummon, false>;
constexpr Field::InducingSupport MyUnitAttack = Fire<CharacterTrigger::kMyUnitAttack>;
constexpr Field::InducingSupport EnemyUnitAttack = Fire<CharacterTrigger::kEnemyUnitAttack>;
constexpr Field::InducingSupport MyUnitDeath = Fire<CharacterTrigger::kMyUnitDeath>;
constexpr Field::InducingSupport EnemyUnitDeath = Fire<CharacterTrigger::kEnemyUnitDeath>;
constexpr Field::InducingSupport UnitEvolution = Fire<CharacterTrigger::kEvolutionAnotherUnit>;

// Makes no trigger lookup: the unit's own flag decides. The unnamed index is there to fit the
// handler signature.
void Dignity(FieldController& slot, int, const CardMasterValue& card) {
    if (!slot.IsSummon() || !slot.GetFieldCharacter()->IsHaveDignity()) return;
    DignityEventModel event(slot.GetFieldIndex());
    event.SetUsingCardID(card._cardId);
    FieldEventManager::Instance().Dignity(event);
}

// Lets the unit cards in this side's hand answer a combo. Cards of other kinds are skipped before
// their character data is read, and a support id of 0 means that the unit has no such support.
void ComboHand(PlayerCamp camp) {
    for (const auto& card : PlayerData::GetPlayerData(camp)->GetHandList()) {
        if (!card->GetCardMaster()->IsCharacter()) continue;
        const uint32_t supportId = card->GetCardMaster()->GetCharacterData()->GetSupportIdFromTrigger(
            false, CharacterTrigger::kComboHand, CardCategory::kNone);
        if (supportId == 0) continue;
        FieldEventManager::Instance().UseSupportFromSupportId(supportId, -1, camp, -1, true, false);
    }
}

}  // namespace InducingSupports

/// Both sides react, the one on turn first: the acting unit's own with `onMyUnit`, the other with `onEnemyUnit`.
void InduceOnBothSides(PlayerCamp actingCamp, Field::InducingSupport onMyUnit, Field::InducingSupport onEnemyUnit,
                       int fieldIndex, const CardMasterValue& card) {
    // The order follows the turn, not the actor. If the enemy's unit acts in the local player's
    // turn, the local side goes first with `onEnemyUnit`, then the enemy side with `onMyUnit`.
    const PlayerCamp turnCamp = BattleManager::Instance().GetNowPlayerCamp();
    for (const PlayerCamp camp : {turnCamp, OtherCamp(turnCamp)}) {
        Field::CheckInducingSupport(camp, {camp == actingCamp ? onMyUnit : onEnemyUnit}, fieldIndex, card);
    }
}

void CueComboButton(PlayerCamp camp, bool isCombo) {
    const auto hud = Battle3DUI::GetInstance();
    if (!hud || PlayerData::GetPlayerData(camp)->GetDeckClass() != CardClass::kRud) return;
    if (isCombo) return hud->GetClassButton(camp)->AnimationCombo();
    hud->GetClassButton(camp)->SetButtonImageEnable(true);
}

void CountOwnPlay(const CardMasterValue& card, bool isCombo) {
    if (isCombo) BattleTotalityManager::Instance().AddComboCount();
    if (BattleManager::Instance().IsUser())
        PlayerData::GetPlayerData(PlayerCamp::kMy)->CountPlayedCard(card._contentsId);
}

}  // namespace

void Field::CheckInducingSupport(PlayerCamp camp, const Handlers& handlers, int fieldIndex,
                                 const CardMasterValue& card) {
    // Goes slot by slot: one slot runs through the whole handler list before the next slot starts,
    // so a unit's reactions stay together. An empty list does nothing.
    for (const Ref<FieldController>& slot : GetField(camp)->_list) {
        for (const InducingSupport handler : handlers) handler(*slot, fieldIndex, card);
    }
}

// Picks the handlers for both sides from the card's kind. A kind that is neither support nor unit
// leaves both lists empty, so no unit reacts, yet the button cue and the play count still run.
void Field::CheckPlayCardInducingSupport(PlayerCamp camp, CardKind kind, int fieldIndex, const CardMasterValue& card,
                                         bool isCombo) {
    using namespace InducingSupports;
    Handlers playingSide;
    Handlers otherSide;
    if (kind == CardKind::kSupport) {
        playingSide = otherSide = {Dignity};
    } else if (kind == CardKind::kCharacter) {
        if (isCombo) {
            ComboHand(camp);
            playingSide.push_back(Combo);
        }
        // Some units are summoned onto the opponent's side.
        const bool isOnOwnSide = CampOf(fieldIndex) == camp;
        // "My" is relative to the reacting unit, so the pair flips with the side where the unit
        // lands. A unit that camp A plays onto camp B's side gives A's units EnemyUnitSummoned and
        // B's units MyUnitSummoned.
        playingSide.push_back(isOnOwnSide ? MyUnitSummoned : EnemyUnitSummoned);
        otherSide.push_back(isOnOwnSide ? EnemyUnitSummoned : MyUnitSummoned);
    }
    CheckInducingSupport(camp, playingSide, fieldIndex, card);
    CheckInducingSupport(OtherCamp(camp), otherSide, fieldIndex, card);

    CueComboButton(camp, isCombo);
    if (camp == PlayerCamp::kMy) CountOwnPlay(card, isCombo);
}

// A support card's combo is answered by the playing side alone, the hand first and then the field.
void Field::CheckComboSupportCardInducingSupport(PlayerCamp camp, int fieldIndex, const CardMasterValue& card) {
    InducingSupports::ComboHand(camp);
    CheckInducingSupport(camp, {InducingSupports::Combo}, fieldIndex, card);
}

void Field::CheckAnotherCharacterDeathInducingSupport(PlayerCamp deathCamp, const CardMasterValue& card) {
    // -1 stands for no slot, so supports aimed at the trigger fall back to the reacting unit.
    InduceOnBothSides(deathCamp, InducingSupports::MyUnitDeath, InducingSupports::EnemyUnitDeath, -1, card);
}

void Field::CheckAnotherCharacterSummonedInducintSupport(int fieldIndex, const CardMasterValue& card) {
    if (fieldIndex < 0) return;
    InduceOnBothSides(CampOf(fieldIndex), InducingSupports::MyUnitSummoned, InducingSupports::EnemyUnitSummoned,
                      fieldIndex, card);
}

void Field::CheckAnotherCharacterSummonedInducintSupport(int fieldIndex, uint32_t cardId) {
    CheckAnotherCharacterSummonedInducintSupport(fieldIndex, *CardMaster::Instance().GetValueFromPrimaryKey(cardId));
}

void Field::CheckAnotherCharacterAttackInducingSupport(int fieldIndex, const CardMasterValue& card) {
    if (fieldIndex < 0) return;
    InduceOnBothSides(CampOf(fieldIndex), InducingSupports::MyUnitAttack, InducingSupports::EnemyUnitAttack, fieldIndex,
                      card);
}

void Field::CheckAnotherCharacterAttackInducingSupport(int fieldIndex, const FieldCharacterController& attacker) {
    CheckAnotherCharacterAttackInducingSupport(fieldIndex, *attacker.GetCardMaster());
}

void Field::CheckAnotherCharacterEvolutionInducingSupport(int fieldIndex, const CardMasterValue& card) {
    // Both sides get the same handler, so the trigger does not differ by who owns the evolved
    // unit.
    InduceOnBothSides(CampOf(fieldIndex), InducingSupports::UnitEvolution, InducingSupports::UnitEvolution, fieldIndex,
                      card);
}

}  // namespace veltrune
