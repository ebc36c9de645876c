#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/events/support/support_controller.h"
#include "battle/model/field_equipment_model.h"
#include "data/master/card_master.h"
#include "shared/player_camp.h"

namespace veltrune {

struct FieldCharacterModelSnapshot;

/// The rules state of one unit: its soul, statuses, supports and equipment. It shows nothing, and only queues the
/// events that its triggers start. The const operations are safe for the computer opponent's worker.
class FieldCharacterModel {
public:
    enum class State {
        kPreparation = 0,  ///< Just arrived: it may attack only if it sprints.
        kIdle = 1,
        kActionEnd = 2,
        kDeath = 3,
    };
    enum class CauseOfDeath { kNone = 0, kAttak = 1 };

    /// The soul is base - damage + buff.
    struct SoulParameter {
        int baseSoul = 0;
        int damage = 0;
        int buff = 0;
    };

    FieldCharacterModel(CardMasterValue::Ptr cardMaster, int fieldIndex, PlayerCamp playerCamp, bool isCombo);
    FieldCharacterModel(CardMasterValue::Ptr cardMaster, const FieldCharacterModelSnapshot& snapshot);
    void MakeToSnapshot(FieldCharacterModelSnapshot& snapshot) const;

    const CardMasterValue::Ptr& GetCardMaster() const { return _cardMaster; }
    CharacterMasterValue::Ptr GetCharacterMaster() const { return _cardMaster->GetCharacterData(_isCombo); }
    int GetFieldIndex() const { return _fieldIndex; }
    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    void ChangeOwner(PlayerCamp playerCamp, int fieldIndex);
    int GetCost() const;
    /// How often the card had been to the trash when it was summoned from there.
    int GetToTrashCount() const { return _toTrashCount; }
    void SetToTrashCount(int count) { _toTrashCount = count; }
    bool IsEvolutioned() const { return _isEvolutionCharacter; }
    void SetEvolution() { _isEvolutionCharacter = true; }

    // Soul

    /// Not clamped.
    int GetNowSoul() const;
    SoulParameter GetSoulParameter() const;
    int GetMaxSoul() const { return _baseSoul; }
    void SetBaseSoul(int soul) { _baseSoul = soul; }
    /// Makes the soul exactly this; the supports held now no longer add to it.
    void AssignSoul(int soul);
    void AddSacrificedSoul(int16_t soul) { _sacrificedSoul = static_cast<int16_t>(_sacrificedSoul + soul); }
    void ActivateDignity() { _dignitySoul += GetDignityValue(); }

    /// What gets through invincibility and defense.
    int ReducedDamage(int damage) const;
    /// The same. With `isProcessing` the hit is real and uses up one count of whatever reduced it.
    int CalculateDamage(int damage, bool isProcessing);
    /// Takes the amount as it is. Even 0 fires the damage triggers.
    void Damage(int damage);
    void Heal(int heal);
    /// Gives the damage taken.
    uint32_t SlipDamage();
    bool IsDamaged() const { return _damage > 0; }

    // Statuses

    bool IsProtection() const { return _protection || IsProtectionSupport(); }
    bool IsHide() const { return _hide || IsHideSupport(); }
    bool IsSprint() const { return _sprint || IsSprintSupport(); }
    bool IsDoubleAttack() const { return _doubleAttack || IsDoubleAttackSupport(); }
    bool IsSlayer() const { return _slayer || _support.IsSlayer(); }
    bool IsBind() const { return _bind || _support.IsBind(); }
    bool IsProtectionSupport() const { return _support.IsProtection(); }
    bool IsHideSupport() const { return _support.IsHide(); }
    bool IsSprintSupport() const { return _support.IsSprint(); }
    bool IsDoubleAttackSupport() const { return _support.IsDoubleAttack(); }
    bool IsInvincible() const { return _support.IsInvincible(); }
    bool IsCharm() const { return _support.IsCharm(); }
    bool IsSilence() const { return _support.IsSilence(); }
    bool IsBadStatus() const { return _support.IsBadStatus(); }
    bool IsDefense() const { return _support.IsDefense(); }
    bool IsSelectableWithSupport() const { return _support.IsSelectableWithSupport(); }
    bool IsSlip() const { return GetSlipDamage() != 0; }
    uint32_t GetSlipDamage() const { return _support.GetSlipDamage(); }
    int GetDefenseSoul() const { return static_cast<int>(_support.GetDefenseValue()); }
    int GetDignityValue() const { return _dignity + _support.GetDignityValue(); }
    bool IsHaveDignity() const { return GetDignityValue() > 0; }
    bool IsThereGrantingEffect() const { return _support.IsAvailable() || _dignitySoul > 0 || _sacrificedSoul > 0; }
    std::vector<SupportController::BufferHistory> GetBufferHistory() const;
    int CalculateSacrificeBoost() const { return _support.CalculateSacrificeBoost(); }
    /// Removes every status and bonus, but heals nothing.
    void AcceptSilence();

    // Attacks and turns

    AttackRange GetAttackRange() const;
    void UseAttackRange() { _support.UseAttackRange(); }
    /// Empty for a range without a particle of its own.
    std::string GetAttackRangeEffectName() const;
    int GetMaxAttack() const { return IsDoubleAttack() ? 2 : 1; }
    bool CheckAttackCount() const { return _attackCnt < GetMaxAttack(); }
    void Attack();
    bool IsPreparation() const { return _state == State::kPreparation; }
    bool IsIdle() const { return _state == State::kIdle; }
    /// Ends the preparation; false in any other state.
    bool Awake();
    void ForceAwake() { _state = State::kIdle; }
    void TurnStart();
    void TurnEnd();

    // Supports

    const SupportModelList& GetSupportList() const { return _support.GetList(); }
    void AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                    int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex);
    /// Notes a support that lasts for one exchange of blows.
    void AddBattleSupport(uint32_t supportId);
    void BattleSupportEnd() { _support.SupportEndFromIds(_battleAddSupports); }
    /// Ends everything on the board that this unit or its equipment grants.
    void EndSupportCollection() const;
    void SupportEndTriggerCharacterRemove(int characterFieldIndex);
    void SupportEndTriggerEquipmentRemove(int equipmentFieldIndex);
    SupportModelList GetIfCharacterRemovedSupport(int characterFieldIndex) const {
        return _support.GetIfCharacterRemovedSupport(characterFieldIndex);
    }
    SupportModelList GetIfEquipmentRemovedSupport(int equipmentFieldIndex) const {
        return _support.GetIfEquipmentRemovedSupport(equipmentFieldIndex);
    }

    /// The unit's own support, those of its equipment, then those that its supports append.
    std::vector<uint32_t> GetSupportIdsFromTrigger(CharacterTrigger trigger,
                                                   CardCategory category = CardCategory::kNone) const;
    bool IsExistsSupportFromTrigger(const std::vector<CharacterTrigger>& triggers) const;
    bool HasFinaleTrigger() const;
    bool HasTriggerSupport() const;

    // Equipment, oldest first

    bool AvailableEquipment() const { return _equipmentList.size() < GetCharacterMaster()->_equipmentSlot; }
    void AddEquipment(uint32_t cardId, bool isCombo) { _equipmentList.emplace_back(cardId, isCombo); }
    bool IsEquipment() const { return !_equipmentList.empty(); }
    /// 0 past the end.
    uint32_t GetEquipmentCardId(size_t index) const;
    /// Whether some equipment is not silenced.
    bool GetSurviveEquipment() const;
    /// These remove up to `num` pieces and give them, or their card ids.
    std::vector<FieldEquipmentModel> BreakEquipment(int num);
    std::vector<uint32_t> CollectEquipment(int num);

    // Leaving the board

    bool IsDeath() const { return GetNowSoul() < 1 || _destruction; }
    void SetDestruction() { _destruction = true; }
    CauseOfDeath GetCauseOfDeath() const { return _causeOfDeath; }
    /// Holds only for a unit that is dead.
    void SetCauseOfDeath(CauseOfDeath cause) { _causeOfDeath = IsDeath() ? cause : CauseOfDeath::kNone; }
    /// Queues the death and break supports, and sends the card and its equipment to the trash.
    void Death();
    /// For a unit that returns to the hand: its equipment breaks.
    void CollectCharacter();

private:
    void KeepExpiredSoul(int soulBefore);
    void OffsetLostSoul(int soulBefore);
    void QueueOwnSupport(uint32_t supportId, int endEquipmentFieldIndex, uint32_t usingCardId,
                         CharacterTrigger usingTrigger) const;
    void RunLeavingSupport(uint32_t supportId, uint32_t usingCardId, CharacterTrigger usingTrigger);
    void RunBreakSupports(bool namesEquipment);
    void TrashEquipment() const;

    CardMasterValue::Ptr _cardMaster;
    SupportController _support;
    std::vector<FieldEquipmentModel> _equipmentList;
    State _state = State::kPreparation;
    int _fieldIndex = -1;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    bool _isCombo = false;
    bool _isEvolutionCharacter = false;
    std::vector<uint32_t> _battleAddSupports;
    int _toTrashCount = 0;
    CauseOfDeath _causeOfDeath = CauseOfDeath::kNone;

    int _baseSoul = 0;
    /// What expired supports had given.
    int _addedSoul = 0;
    int _damage = 0;
    int16_t _sacrificedSoul = 0;
    int _dignitySoul = 0;

    bool _protection = false;
    bool _hide = false;
    bool _sprint = false;
    bool _doubleAttack = false;
    int _attackCnt = 0;
    bool _slayer = false;
    bool _bind = false;
    bool _destruction = false;
    int _dignity = 0;
};

}  // namespace veltrune
