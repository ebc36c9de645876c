#pragma once

#include <cstdint>
#include <functional>

#include "battle/model/field_character_model.h"
#include "engine/core/ref.h"

namespace veltrune {

class FieldCharacterController;
struct FieldModelSnapshot;

/// What a slot holds: at most one unit, and supports of its own that stay while units come and go.
class FieldModel {
public:
    void InitFromSnapshot(PlayerCamp playerCamp, const FieldModelSnapshot& snapshot);
    void MakeToSnapshot(FieldModelSnapshot& snapshot) const;

    /// Null from the moment at which the unit's object is destroyed, which is how a sacrifice frees its slot.
    Ref<FieldCharacterController> GetCharacterController() const;
    void Summon(Ref<FieldCharacterController> character) { _characterController = character; }
    bool IsSummon() const { return GetCharacterController(); }
    bool AvailableSummon() const { return !IsSummon(); }
    SupportController& GetFieldSupport() { return _fieldSupport; }
    const SupportController& GetFieldSupport() const { return _fieldSupport; }

    void AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                    int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, bool withEffect,
                    uint32_t usingCardId);
    void TurnStart();
    void TurnEnd();
    void CharacterDeath(Action continuation);
    void CollectCharacter(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect);

    void SupportEndTriggerCharacterRemove(int fieldIndex);
    void SupportEndTriggerEquipmentRemove(int fieldIndex);
    SupportModelList GetIfCharacterRemovedSupport(int fieldIndex) const;
    SupportModelList GetIfEquipmentRemovedSupport(int fieldIndex) const;

private:
    Ref<FieldCharacterController> _characterController;
    SupportController _fieldSupport;
};

}  // namespace veltrune
