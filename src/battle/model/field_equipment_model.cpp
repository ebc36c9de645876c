/*
 * Builds a carried equipment card from its id, or from a snapshot, which repeats the master
 * lookups with the saved id.
 */
#include "battle/model/field_equipment_model.h"

#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {

FieldEquipmentModel::FieldEquipmentModel(uint32_t cardId, bool isCombo)
    : _cardMaster(CardMaster::Instance().GetValueFromPrimaryKey(cardId)),
      _isCombo(isCombo),
      _equipmentMaster(_cardMaster->GetEquipmentData(isCombo)) {}

FieldEquipmentModel::FieldEquipmentModel(const FieldEquipmentModelSnapshot& snapshot)
    : FieldEquipmentModel(snapshot._cardId, snapshot._isCombo) {
    // The delegated constructor leaves this flag false, so a card saved as silenced needs it set
    // here.
    _isSilenced = snapshot._isSilenced;
}

void FieldEquipmentModel::MakeToSnapshot(FieldEquipmentModelSnapshot& snapshot) const {
    snapshot._cardId = GetCardID();
    snapshot._isCombo = _isCombo;
    snapshot._isSilenced = _isSilenced;
}

}  // namespace veltrune
