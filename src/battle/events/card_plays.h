#pragma once

#include "battle/events/field_event_model.h"

namespace veltrune {

class PlayerData;

/// The rule events of a card play. The player's client and the peer's both queue a play through these, because their
/// boards stay equal only if they queue the same events in the same order.
namespace CardPlays {

struct Play {
    PlayerCamp camp = PlayerCamp::kMy;
    CardMasterValue::Ptr card;
    bool isCombo = false;
    /// Where the unit is summoned, the support aimed or the equipment attached.
    int fieldIndex = -1;
    int selectedIndex = -1;
    /// The target of a unit's debut support.
    int targetFieldIndex = -1;
    int secondTargetFieldIndex = -1;
    /// What the card gained while it was in the hand.
    SupportMasterList handSupports = {};
};

/// What a support card's row turns into through the next turn of the roulette, or through a release of charges.
SupportMasterValue::Ptr SupportInEffect(const SupportMasterValue::Ptr& support, const PlayerData& player);

void EnqueueSupportOrEquipment(const Play& play);
/// A unit that was picked from a choose-one card.
void EnqueueChosenUnit(const Play& play);

}  // namespace CardPlays
}  // namespace veltrune
