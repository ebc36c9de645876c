#pragma once

#include <cstdint>

#include "data/master/support_master.h"
#include "shared/player_camp.h"

namespace veltrune {

struct SupportModelSnapshot;

/// What a support hands on to its follow-up support.
struct SupportTransferModel {
    int Damage = 0;
};

/// A lasting change of soul that is in no table. Its id is 0.
SupportMasterValue::Ptr MakeSoulSupport(int soul);

/// A support that lasts on a unit or a slot: its row, and the little that changes meanwhile.
class SupportModel {
public:
    /// `playerCamp` is the side that applied it. The end slots are -1 for none.
    SupportModel(SupportMasterValue::Ptr supportMaster, PlayerCamp playerCamp, int fieldCategoryCnt,
                 int supportEndTriggerFieldIndex, int supportEndTriggerEquipmentFieldIndex, uint32_t usingCardId);
    /// `playerCamp` stands in when the record names no owner.
    SupportModel(const SupportModelSnapshot& snapshot, PlayerCamp playerCamp);
    void MakeToSnapshot(SupportModelSnapshot& snapshot) const;

    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    const SupportMasterValue::Ptr& GetSupportMasterValue() const { return _supportMaster; }
    int GetSupportEndTriggerFieldIndex() const { return _supportEndTriggerFieldIndex; }
    uint32_t UsingCardID() const { return _usingCardId; }
    bool IsDisabledSoul() const { return _isDisabledSoul; }
    void SetIsDisabledSoul(bool isDisabled) { _isDisabledSoul = isDisabled; }

    // Called on the owner's turns only.
    void OnTurnStart() { _turn += _supportMaster->_countWithTurnEnd ? 0 : 1; }
    void OnTurnEnd() { _turn += _supportMaster->_countWithTurnEnd ? 1 : 0; }
    /// Whether its turns or its attacks are used up.
    bool IsEnd() const;

    int GetSoul() const { return _isDisabledSoul ? 0 : _supportMaster->_soul * Multiplier(); }
    uint32_t GetSlipDamage() const { return _supportMaster->_slipDamage * Multiplier(); }
    AttackRange GetAttackRange() const { return _supportMaster->GetAttackRange(); }
    void UseAttackRange() { ++_attackRangeUseCnt; }
    uint32_t GetDefense() const { return _supportMaster->_defense; }
    int GetDignity() const { return static_cast<int>(_supportMaster->_dignity); }
    bool IsHaveDignity() const { return GetDignity() > 0; }

    bool IsProtection() const { return _supportMaster->_protection && !_hide; }
    bool IsHide() const { return _hide; }
    void HideEnd() { _hide = false; }
    bool IsSprint() const { return _sprint; }
    void SprintEnd() { _sprint = false; }
    bool IsBind() const { return _supportMaster->_bind; }
    bool IsCharm() const { return _supportMaster->_charm; }
    bool IsUnSelectableWithSupport() const { return _supportMaster->_unselectableWithSupport; }
    bool IsDoubleAttack() const { return _supportMaster->_doubleAttack; }
    bool IsSilence() const { return _supportMaster->_silence; }
    bool IsSlayer() const { return _supportMaster->_slayer; }
    bool IsInvincible() const { return _supportMaster->_invincible && HasDefenseLeft(); }
    bool IsDefense() const { return GetDefense() != 0 && HasDefenseLeft(); }
    /// Whether its invincibility or defense is limited to a count, spent or not.
    bool IsDefenseCount() const { return _defenseCount >= 0; }
    /// Gives what is left.
    int ConsumeDefenseCount() { return --_defenseCount; }
    /// The support that runs once the count is spent, or -1.
    int GetAfterDefenseSupportId() const;

    /// Whether it ends when the unit, or the equipment, of that slot leaves.
    bool SupportEndTriggerCharacterRemove(int fieldIndex) const { return fieldIndex == _supportEndTriggerFieldIndex; }
    bool SupportEndTriggerEquipmentRemove(int fieldIndex) const {
        return fieldIndex == _supportEndTriggerEquipmentFieldIndex;
    }

private:
    static constexpr int kUnlimited = -1;

    int Multiplier() const { return _supportMaster->IsMultiplyFieldCategory() ? _fieldCategoryCnt : 1; }
    bool HasDefenseLeft() const { return _defenseCount == kUnlimited || _defenseCount > 0; }

    SupportMasterValue::Ptr _supportMaster;
    PlayerCamp _playerCamp;
    uint32_t _usingCardId;
    int _fieldCategoryCnt;
    int _supportEndTriggerFieldIndex;
    int _supportEndTriggerEquipmentFieldIndex;
    bool _hide;
    bool _sprint;
    bool _isDisabledSoul = false;
    int _turn = 0;
    int _attackRangeUseCnt = 0;
    int _defenseCount = kUnlimited;
};

}  // namespace veltrune
