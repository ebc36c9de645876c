#pragma once

#include <string>

#include "data/master/card_master.h"
#include "data/master/support_master.h"
#include "engine/core/ref.h"
#include "shared/player_camp.h"

namespace veltrune {

class FieldCardController;
class FieldController;

/// One thing that the computer opponent could do: play a card, attack or evolve. Slots are board indexes; -1 is none.
struct EnemyBehaviorValue {
    explicit EnemyBehaviorValue(Ref<FieldCardController> card) : Card(card) {}
    /// An attack by the unit of that slot.
    explicit EnemyBehaviorValue(Ref<FieldController> field) : Field(field) {}
    EnemyBehaviorValue(Ref<FieldController> field, uint32_t evolID);

    bool IsUseCard() const { return Card; }
    bool IsAttack() const { return Field && EvolutionCardID == 0; }
    bool IsEvolution() const { return EvolutionCardID != 0; }
    void AddPoint(int val) { Point += val; }

    PlayerCamp GetSourceCamp() const;
    int GetSourceFieldIndex() const;
    int GetSourceSoul() const;
    CardKind GetSourceCardKind() const;
    /// Fills the first of the candidate's targets that is still open.
    void SetNextTargetIndex(int index);

    // For a card play. The supports may be null.
    CardMasterValue::Ptr GetOriginCardMaster() const;
    /// The chosen option, for a choose-one card.
    CardMasterValue::Ptr GetUseCardMaster() const;
    SupportMasterValue::Ptr GetOriginSupportMaster() const;
    /// What will really run, after the roulette and the charges.
    SupportMasterValue::Ptr GetInvokedSupportMaster() const;

    std::string ViewLog(const std::string& initStr) const;

    Ref<FieldCardController> Card;
    /// The slot of the unit that attacks or evolves.
    Ref<FieldController> Field;
    uint32_t EvolutionCardID = 0;
    /// Where a unit is summoned or evolves, a support or equipment is aimed, or an attack lands.
    int FieldIndex = -1;
    /// The option of a choose-one card.
    int SelectIndex = -1;
    /// The target of a unit's debut or evolution support; the second target of a support card.
    int FirstTargetIndex = -1;
    int SecondTargetIndex = -1;
    int Point = 0;
};

}  // namespace veltrune
