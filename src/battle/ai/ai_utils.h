/*
 * Collects units, free slots and support rows from the board and the master tables. The support
 * look-ups by trigger go in two steps, from the trigger to an identifier and from there to the
 * row, and the row may turn out to be missing. Units are handed out as plain pointers that own
 * nothing, so they are for use at once and not for keeping while the board changes.
 */
#pragma once

#include <vector>

#include "battle/events/field_event_base.h"
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"

/// Looks at the board for the computer opponent. Nothing here logs, and whatever is missing is null or empty.
namespace veltrune::AiUtils {

using Unit = FieldCharacterController;
using Support = SupportMasterValue;

inline Support::Ptr FindSupport(uint32_t supportId) { return SupportMaster::Instance().TryGetValue(supportId); }

inline CardMasterValue::Ptr FindCard(uint32_t cardId) { return CardMaster::Instance().TryGetValue(cardId); }

inline Support::Ptr FindSupport(const CharacterMasterValue& unit, CharacterTrigger trigger, bool isEquipment = false) {
    return FindSupport(unit.GetSupportIdFromTrigger(isEquipment, trigger, CardCategory::kNone));
}

inline Support::Ptr FindSupport(const EquipmentMasterValue& equipment, CharacterTrigger trigger) {
    return FindSupport(equipment.GetSupportIdFromTrigger(trigger, CardCategory::kNone));
}

/// All that a unit on the board has for that trigger.
inline std::vector<Support::Ptr> SupportsOf(const Unit& unit, CharacterTrigger trigger) {
    std::vector<Support::Ptr> supports;
    for (const uint32_t supportId : unit.GetSupportIdsFromTrigger(trigger)) {
        // An identifier without a row is dropped, so positions in the result need not match those
        // of the identifiers.
        if (Support::Ptr support = FindSupport(supportId)) supports.push_back(std::move(support));
    }
    return supports;
}

inline const Unit* UnitAt(int fieldIndex) { return FieldEventBase::CharacterAt(fieldIndex); }

/// In slot order.
inline std::vector<const Unit*> UnitsOf(PlayerCamp camp) {
    std::vector<const Unit*> units;
    for (const Ref<FieldController>& slot : Field::GetField(camp)->SelectFieldControllersWhereSummoned()) {
        // Slots without a unit are left out. With units in slots 0 and 2, the second entry is the
        // unit of slot 2, so an entry's position is not its field index.
        units.push_back(slot->GetFieldCharacter());
    }
    return units;
}

inline int FreeSlotCount(PlayerCamp camp) {
    return static_cast<int>(Field::GetField(camp)->CreateSummonableFieldIndexes().size());
}

/// 0 for a side without units.
inline int HighestSoul(PlayerCamp camp) {
    int highest = 0;
    for (const Unit* unit : UnitsOf(camp)) highest = std::max(highest, unit->GetNowSoul());
    return highest;
}

}  // namespace veltrune::AiUtils
