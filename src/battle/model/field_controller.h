#pragma once

#include <cstdint>
#include <functional>

#include "battle/model/field_character_controller.h"
#include "battle/model/field_model.h"
#include "battle/model/snapshot/record.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class FBXDecisionController;
class ParticleBase;
struct FieldControllerSnapshot;

/// One slot of the board: the unit that stands on it, its traps and its frame.
class FieldController : public BehaviourBase, public BattleSnapshotInterface<FieldControllerSnapshot> {
public:
    /// How far above the board a unit stands.
    static constexpr float kCharacterHeight = 0.05f;

    void Init(PlayerCamp playerCamp, int fieldIndex);
    void InitFromSnapshot(const FieldControllerSnapshot& snapshot);
    void MakeToSnapshot(FieldControllerSnapshot& snapshot) const override;

    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    int GetFieldIndex() const { return _fieldIndex; }
    /// Where the slot's unit stands, in the world.
    Vec3 GetCharacterPosition() const;

    bool IsSummon() const { return _model.IsSummon(); }
    bool AvailableSummon() const { return _model.AvailableSummon(); }
    Ref<FieldCharacterController> GetFieldCharacter() const { return _model.GetCharacterController(); }
    void Summon(Ref<FieldCharacterController> character) { _model.Summon(character); }
    bool AvailableEvolution() const;
    /// Whether this slot's unit may be chosen for an attack of that range. The attacker may be null.
    bool AvailableAttackTarget(AttackRange range, Ref<FieldCharacterController> attacker) const;

    void TurnStart();
    void TurnEnd();
    bool IsCharacterDead() const;
    void CharacterDeath(Action continuation) { _model.CharacterDeath(std::move(continuation)); }
    /// Takes the unit off the board. The callback is given its card id.
    void CollectCharacter(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect);
    /// Hands the unit to `camp`. Without a destination the result is false and the caller disposes of the unit.
    bool TransferUnit(PlayerCamp camp, Ref<FieldController> destination);

    /// The slot's own supports, which are its traps.
    SupportController& GetFieldSupport() { return _model.GetFieldSupport(); }
    const SupportController& GetFieldSupport() const { return _model.GetFieldSupport(); }
    /// To the slot or to its unit, as the support's target says.
    void AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                    int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, bool withEffect,
                    uint32_t usingCardId);
    void SupportEndTriggerCharacterRemove(int fieldIndex);
    void SupportEndTriggerEquipmentRemove(int fieldIndex);
    SupportModelList GetIfCharacterRemovedSupport(int fieldIndex) const {
        return _model.GetIfCharacterRemovedSupport(fieldIndex);
    }
    SupportModelList GetIfEquipmentRemovedSupport(int fieldIndex) const {
        return _model.GetIfEquipmentRemovedSupport(fieldIndex);
    }
    /// Clears the slot's traps with the effect of their springing.
    void ActivateTrap();
    void ActivateTrapParticle();

    void PlaySelect();
    void PlayFrameIdle();
    void PlayRange();
    void PlayRangeIdle();
    bool IsSelectParticle() const;

private:
    /// Brings the trap mark, or the local side's count of trapped slots, in line with the slot's supports.
    void RefreshTrapDisplay();

    PlayerCamp _playerCamp = PlayerCamp::kMy;
    Ref<FBXDecisionController> _view;
    FieldModel _model;
    int _fieldIndex = -1;
    Ref<ParticleBase> _trapSetParticle;
    bool _isTrapShown = false;
};

}  // namespace veltrune
