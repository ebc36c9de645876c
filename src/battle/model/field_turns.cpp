// The turn boundaries of a side, and the death check that follows every event.

#include <optional>
#include <utility>

#include "battle/events/support/player_support_collection.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {
namespace {

using DeadCards = std::vector<Field::DeadCard>;

/// Makes the card the list's only entry unless the present one has as much soul.
bool TryKeepHighest(DeadCards& list, const Field::DeadCard& card) {
    // A tie keeps the earlier entry: with 5 in the list, another 5 is refused and a 7 replaces it.
    if (!list.empty() && card.soul <= list.front().soul) return false;
    list = {card};
    return true;
}

// Sorts a death into the lists that ChooseDyingVoice reads. Deaths with the cause kAttak are all
// kept, in slot order; the other two lists hold at most one card. A finale unit that is beaten in
// its own list still competes in the other: with a finale 6 noted, a finale 4 goes on to
// `_otherDeadCards`.
void NoteDeath(Field::DeadOrAliveResult& result, const FieldCharacterController& unit) {
    const Field::DeadCard card{unit.GetNowSoul(), unit.GetCardId()};
    result._deathCards.push_back(card.cardId);
    if (unit.GetCauseOfDeath() == FieldCharacterModel::CauseOfDeath::kAttak) {
        return result._attakDeadCards.push_back(card);
    }
    if (unit.GetCharacterData()->HasFinaleTrigger() && TryKeepHighest(result._finaleDeadCards, card)) return;
    TryKeepHighest(result._otherDeadCards, card);
}

/// The side on turn wins a tie.
std::optional<Field::DeadCard> Higher(DeadCards turnSide, const DeadCards& otherSide) {
    if (!otherSide.empty()) TryKeepHighest(turnSide, otherSide.front());
    if (turnSide.empty()) return std::nullopt;
    return turnSide.front();
}

// Attack deaths come before all others, the other side's before the turn side's, and by slot
// order, not by soul. Failing those, the highest finale unit speaks, then the highest of the rest.
std::optional<Field::DeadCard> ChooseDyingVoice(const Field::DeadOrAliveResult& turnSide,
                                                const Field::DeadOrAliveResult& otherSide) {
    if (!otherSide._attakDeadCards.empty()) return otherSide._attakDeadCards.front();
    if (!turnSide._attakDeadCards.empty()) return turnSide._attakDeadCards.front();
    if (const auto finale = Higher(turnSide._finaleDeadCards, otherSide._finaleDeadCards)) return finale;
    return Higher(turnSide._otherDeadCards, otherSide._otherDeadCards);
}

void InduceDeathSupports(PlayerCamp camp, const Field::DeadOrAliveResult& result) {
    for (const uint32_t cardId : result._deathCards) {
        Field::CheckAnotherCharacterDeathInducingSupport(camp, *CardMaster::Instance().GetValueFromPrimaryKey(cardId));
    }
}

}  // namespace

void Field::TurnStart() {
    for (const Ref<FieldController>& slot : _list) slot->TurnStart();
    // LocalDeadOrAlive takes its argument by reference, hence the named empty Action. Only this
    // side is checked, and its deaths set off no death supports here.
    Action none;
    LocalDeadOrAlive(none);
}

void Field::TurnEnd() {
    for (const Ref<FieldController>& slot : _list) slot->TurnEnd();
    PlayAllIdle();
}

void Field::SlipDamage(Action continuation) {
    // The side on turn is the same one on both clients, so they queue the resulting supports alike.
    const PlayerCamp turnCamp = BattleManager::Instance().GetNowPlayerCamp();
    for (const PlayerCamp camp : {turnCamp, OtherCamp(turnCamp)}) {
        const Ref<Field> field = GetField(camp);
        for (const Ref<FieldController>& slot : field->SelectFieldControllersWhereSummoned()) {
            slot->GetFieldCharacter()->SlipDamage();
        }
        // Deaths on the first side are settled before the second side takes its damage.
        field->LocalDeadOrAlive(continuation);
    }
    CallOnce(continuation);
}

void Field::DeadOrAlive(Action continuation) {
    const PlayerCamp turnCamp = BattleManager::Instance().GetNowPlayerCamp();
    const PlayerCamp otherCamp = OtherCamp(turnCamp);
    // Both sides are cleared of their dead before any death support is queued, so the reactions
    // start from the settled board.
    const DeadOrAliveResult turnSide = GetField(turnCamp)->LocalDeadOrAlive(continuation);
    const DeadOrAliveResult otherSide = GetField(otherCamp)->LocalDeadOrAlive(continuation);
    InduceDeathSupports(turnCamp, turnSide);
    InduceDeathSupports(otherCamp, otherSide);
    if (const auto voice = ChooseDyingVoice(turnSide, otherSide)) {
        BattleSoundManager::PlayCardVoice(voice->cardId, CardVoiceDefine::kDestruction, true);
    }
    // Needed for the case without deaths, when no dying unit has taken the continuation.
    CallOnce(continuation);
}

// Removes this side's dead and sets the player's soul to the sum over the living units. Living
// units of 3 and 4 beside a dead one give 7; an empty side gives 0.
Field::DeadOrAliveResult Field::LocalDeadOrAlive(Action& continuation) {
    DeadOrAliveResult result;
    int soul = 0;
    for (const Ref<FieldController>& slot : _list) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        if (!unit) continue;
        if (unit->IsDeath()) {
            NoteDeath(result, *unit);
            // The exchange empties the caller's Action, so just the first death receives it. With
            // two deaths, the second gets null, as does a side checked later with the same
            // variable.
            slot->CharacterDeath(std::exchange(continuation, nullptr));
        } else {
            soul += unit->GetNowSoul();
        }
    }

    const auto player = PlayerData::GetPlayerData(_playerCamp);
    if (std::cmp_not_equal(soul, player->GetSoul())) {
        player->SetSoul(soul);
        if (const auto hud = Battle3DUI::GetInstance()) hud->SetViewPoint(_playerCamp, soul);
    }
    return result;
}

// Supports tied to this slot can sit in four places of a side: on the player, on the slots, on the
// hand as a whole and on single hand cards.
void Field::SupportEndTriggerCharacterRemove(int fieldIndex) {
    const auto player = PlayerData::GetPlayerData(_playerCamp);
    player->GetSupportCollection().Remove(fieldIndex);
    for (const Ref<FieldController>& slot : _list) slot->SupportEndTriggerCharacterRemove(fieldIndex);
    player->GetHandSupportCollection().Remove(fieldIndex);
    for (const auto& card : player->GetHandList()) card->SupportEndTriggerCharacterRemove(fieldIndex);
}

void Field::SupportEndTriggerEquipmentRemove(int fieldIndex) {
    PlayerData::GetPlayerData(_playerCamp)->GetSupportCollection().RemoveForEquipment(fieldIndex);
    for (const Ref<FieldController>& slot : _list) slot->SupportEndTriggerEquipmentRemove(fieldIndex);
}

void Field::EndSupportsOfCharacter(int fieldIndex, PlayerCamp firstCamp) {
    GetField(firstCamp)->SupportEndTriggerCharacterRemove(fieldIndex);
    GetField(OtherCamp(firstCamp))->SupportEndTriggerCharacterRemove(fieldIndex);
}

void Field::EndSupportsOfEquipment(int fieldIndex, PlayerCamp firstCamp) {
    GetField(firstCamp)->SupportEndTriggerEquipmentRemove(fieldIndex);
    GetField(OtherCamp(firstCamp))->SupportEndTriggerEquipmentRemove(fieldIndex);
}

}  // namespace veltrune
