#pragma once

#include <cstdint>

#include "data/master/support_rule_masters.h"

namespace veltrune {

class CharacterMasterValue;
class PlayerData;

/// The supports that a unit card would run if it were played now, after the roulette and the charges have swapped
/// them. An id of 0 is none.
struct DebutSupportVariables {
    /// `character` is the row as played: the combo row in a combo.
    DebutSupportVariables(const CharacterMasterValue& character, const PlayerData& playerData);

    bool HasDebutSupport() const { return OtherTargetSupportId != 0 || MineTargetSupportId != 0; }
    bool HasCharmSupport() const { return CharmSupportId != 0; }

    uint32_t OtherTargetSupportId = 0;
    /// The card's own, as the player is shown it.
    uint32_t OriginalOtherTargetSupportId = 0;
    /// Null unless the card's other-target support is a trick.
    TrickSupportMasterValue::Ptr OtherTargetTrickSupportMasterData;
    uint32_t MineTargetSupportId = 0;
    uint32_t OriginalMineTargetSupportId = 0;
    uint32_t CharmSupportId = 0;

private:
    void SwapInReleasedSupport(const ChargingSupportMasterValue& charging);
};

}  // namespace veltrune
