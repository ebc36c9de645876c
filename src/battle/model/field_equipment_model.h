/*
 * Ties a card row to the equipment data picked for its normal or combo form, and keeps a silenced
 * flag beside them.
 */
#pragma once

#include <cstdint>

#include "data/master/card_master.h"

namespace veltrune {

struct FieldEquipmentModelSnapshot;

/// An equipment card that a unit carries.
class FieldEquipmentModel {
public:
    FieldEquipmentModel(uint32_t cardId, bool isCombo);
    explicit FieldEquipmentModel(const FieldEquipmentModelSnapshot& snapshot);
    void MakeToSnapshot(FieldEquipmentModelSnapshot& snapshot) const;

    uint32_t GetCardID() const { return _cardMaster->_cardId; }
    const EquipmentMasterValue::Ptr& GetEquipmentMaster() const { return _equipmentMaster; }
    bool IsSilenced() const { return _isSilenced; }
    void SetIsSilenced(bool isSilenced) { _isSilenced = isSilenced; }

private:
    // Stays declared above `_equipmentMaster`, whose initializer reads it: members are initialized
    // in declaration order.
    CardMasterValue::Ptr _cardMaster;
    bool _isCombo;
    EquipmentMasterValue::Ptr _equipmentMaster;
    bool _isSilenced = false;
};

}  // namespace veltrune
