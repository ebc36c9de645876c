#pragma once

#include <cstdint>
#include <vector>

#include "battle/model/snapshot/record.h"
#include "engine/base/text.h"

namespace veltrune {

class FieldCardController;
class FieldCharacterController;
class FieldCharacterModel;

/// A player's standing supports: those that also reach the units that enter, or are equipped, later.
class PlayerSupportCollection {
public:
    struct Entity {
        uint32_t supportId = 0;
        /// The slot of the unit, or of the equipment's wearer, whose leaving ends the entry.
        int supportEndCharacterFieldIndex = -1;
        bool isEquipment = false;

        VELTRUNE_RECORD(Entity, supportId, supportEndCharacterFieldIndex, isEquipment);
    };

    void Add(uint32_t supportId, int supportEndCharacterFieldIndex, bool isEquipment);
    /// These drop the entries that hang on that slot's unit, or on its equipment.
    void Remove(int fieldIndex) { Remove(fieldIndex, false); }
    void RemoveForEquipment(int fieldIndex) { Remove(fieldIndex, true); }

    /// For a unit that enters the board. A random area draws anew.
    void Accept(FieldCharacterModel& character) const;
    /// For a unit that has just been equipped.
    void AcceptForEquipment(FieldCharacterController& character) const;
    /// Ends what the equipment entries gave the unit on that slot, whose equipment broke.
    void RemoveCharacterSupportFromEquipmentCollection(int fieldIndex) const;

    VELTRUNE_RECORD(PlayerSupportCollection, _entities);

private:
    void Remove(int fieldIndex, bool isEquipment);

    std::vector<Entity> _entities;
};

/// A player's standing supports for the cards that enter the hand later.
class PlayerHandSupportCollection {
public:
    struct Entity {
        uint32_t supportId = 0;
        int supportEndCharacterFieldIndex = -1;

        VELTRUNE_RECORD(Entity, supportId, supportEndCharacterFieldIndex);
    };

    void Add(uint32_t supportId, int supportEndCharacterFieldIndex);
    void Remove(int fieldIndex);
    void Accept(FieldCardController& card) const;

    VELTRUNE_RECORD(PlayerHandSupportCollection, _entities);

private:
    std::vector<Entity> _entities;
};

}  // namespace veltrune
