/*
 * Works out where a candidate action comes from, which card and support it would run, and how it
 * reads in the log. A candidate starts either from a hand card or from a board slot, and the
 * source getters branch on whether a card is set. The card and support getters build on each
 * other, from the card in hand through the chosen option to the support that takes effect, so they
 * need a card play.
 */
#include "battle/ai/enemy_behavior_value.h"

#include "battle/ai/ai_utils.h"
#include "battle/events/card_plays.h"
#include "battle/events/support/debut_support_variables.h"

namespace veltrune {
namespace {

using namespace AiUtils;

/// Empty for a slot without a unit.
std::string Describe(const Unit* unit) {
    return unit ? fmt::format("{}<soul {}> ", unit->GetCardMaster()->_name, unit->GetNowSoul()) : "";
}

}  // namespace

// An evolution happens where the unit stands, so FieldIndex is known at once; an attack leaves it
// at -1 at first.
EnemyBehaviorValue::EnemyBehaviorValue(Ref<FieldController> field, uint32_t evolID)
    : Field(field), EvolutionCardID(evolID), FieldIndex(field->GetFieldIndex()) {}

PlayerCamp EnemyBehaviorValue::GetSourceCamp() const { return Card ? Card->GetPlayerCamp() : Field->GetPlayerCamp(); }

// A card has no slot of its own, so it gives the one where it is summoned or aimed, -1 until that
// is chosen.
int EnemyBehaviorValue::GetSourceFieldIndex() const { return Card ? FieldIndex : Field->GetFieldIndex(); }

int EnemyBehaviorValue::GetSourceSoul() const {
    if (Card) return Card->GetStatusSoul();
    const Unit* unit = UnitAt(GetSourceFieldIndex());
    return unit ? unit->GetNowSoul() : 0;
}

CardKind EnemyBehaviorValue::GetSourceCardKind() const { return Card ? Card->GetCardKind() : CardKind::kNone; }

void EnemyBehaviorValue::SetNextTargetIndex(int index) {
    // A support or equipment takes its first target in FieldIndex: calls with 7 and then 9 give
    // FieldIndex 7 and FirstTargetIndex 9. A unit card keeps FieldIndex for its summoning slot, so
    // its targets start at FirstTargetIndex. Once that is filled, further calls overwrite
    // SecondTargetIndex.
    if (Card && !Card->IsCharacter() && FieldIndex < 0) {
        FieldIndex = index;
    } else {
        (FirstTargetIndex < 0 ? FirstTargetIndex : SecondTargetIndex) = index;
    }
}

CardMasterValue::Ptr EnemyBehaviorValue::GetOriginCardMaster() const { return Card->GetCardMaster(); }

CardMasterValue::Ptr EnemyBehaviorValue::GetUseCardMaster() const {
    const CardMasterValue::Ptr origin = GetOriginCardMaster();
    // at() throws for an option that the card does not have.
    return SelectIndex < 0 ? origin : FindCard(origin->GetSelectCardIds().at(SelectIndex));
}

SupportMasterValue::Ptr EnemyBehaviorValue::GetOriginSupportMaster() const {
    const CardMasterValue::Ptr card = GetUseCardMaster();
    const bool isCombo = PlayerData::GetPlayerData(GetSourceCamp())->IsCombo();
    if (card->IsSupport()) return card->GetSupportData(isCombo);
    if (card->IsEquipment()) return FindSupport(*card->GetEquipmentData(isCombo), CharacterTrigger::kEquipment);
    if (!card->IsCharacter()) return nullptr;

    const CharacterMasterValue::Ptr unit = card->GetCharacterData(isCombo);
    const Support::Ptr onOther = FindSupport(*unit, CharacterTrigger::kSummonTargetOther);
    return onOther ? onOther : FindSupport(*unit, CharacterTrigger::kSummonTargetMine);
}

SupportMasterValue::Ptr EnemyBehaviorValue::GetInvokedSupportMaster() const {
    const PlayerData& player = *PlayerData::GetPlayerData(GetSourceCamp());
    if (GetSourceCardKind() != CardKind::kCharacter) {
        const Support::Ptr origin = GetOriginSupportMaster();
        return origin ? CardPlays::SupportInEffect(origin, player) : nullptr;
    }
    // The debut support is picked in a fixed order: charm, then another unit as target, then one's
    // own. An id of 0 passes the choice on.
    const DebutSupportVariables debut(*GetUseCardMaster()->GetCharacterData(player.IsCombo()), player);
    if (debut.HasCharmSupport()) return FindSupport(debut.CharmSupportId);
    return FindSupport(debut.OtherTargetSupportId != 0 ? debut.OtherTargetSupportId : debut.MineTargetSupportId);
}

std::string EnemyBehaviorValue::ViewLog(const std::string& initStr) const {
    std::string text = initStr;
    if (IsUseCard()) {
        text += "[手札] " + GetOriginCardMaster()->_name + " ";
    } else if (IsAttack()) {
        text += fmt::format("[攻撃] ({}) {}", GetSourceFieldIndex(), Describe(UnitAt(GetSourceFieldIndex())));
    } else if (const CardMasterValue::Ptr evolved = FindCard(EvolutionCardID)) {
        text += fmt::format("[進化] (前){}(後) {}<soul {}> ", Describe(UnitAt(FieldIndex)), evolved->_name,
                            evolved->GetSoul());
    }
    if (SelectIndex >= 0) text += fmt::format("[選択] ({}) ", SelectIndex);
    for (const auto& [label, slot] :
         {std::pair("[対象] (", FieldIndex), {"[first] (", FirstTargetIndex}, {"[second] (", SecondTargetIndex}}) {
        if (slot >= 0) text += fmt::format("{}{}) {}", label, slot, Describe(UnitAt(slot)));
    }
    return text + " [point] " + std::to_string(Point);
}

}  // namespace veltrune
