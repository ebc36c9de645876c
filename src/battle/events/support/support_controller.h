#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/events/support/support_model.h"

namespace veltrune {

struct SupportControllerSnapshot;

using SupportModelList = std::vector<SupportModel>;

/// The supports that last on one unit or one slot, oldest first.
class SupportController {
public:
    /// One line of a unit's effect history. Exactly one field is set.
    struct BufferHistory {
        int _soul = 0;
        uint32_t _slipDamage = 0;
        uint32_t _defense = 0;
        int _dignity = 0;
        uint32_t _damage = 0;
    };

    const SupportModelList& GetList() const { return _list; }
    void AddSupport(SupportMasterValue::Ptr supportMaster, PlayerCamp playerCamp, int fieldCategoryCnt,
                    int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, uint32_t usingCardId = 0);
    void InitFromSnapshot(PlayerCamp playerCamp, const SupportControllerSnapshot& snapshot);
    void MakeToSnapshot(SupportControllerSnapshot& snapshot) const;

    /// These age the supports that the side on turn applied.
    void TurnStart() { Age(&SupportModel::OnTurnStart); }
    void TurnEnd() { Age(&SupportModel::OnTurnEnd); }
    /// Removes that entry if it has ended, and says whether it did.
    bool DeleteSupportData(size_t index);
    void Death() { _list.clear(); }
    void AcceptSilence() { _list.clear(); }
    void SupportEndFromIds(const std::vector<uint32_t>& supportIds);
    void SupportEndTriggerCharacterRemove(int fieldIndex);
    void SupportEndTriggerEquipmentRemove(int fieldIndex);
    /// What those two would remove.
    SupportModelList GetIfCharacterRemovedSupport(int fieldIndex) const;
    SupportModelList GetIfEquipmentRemovedSupport(int fieldIndex) const;

    int GetTotalSoul() const;
    void DisableSouls();
    /// That of the oldest support that has any; they do not add up.
    uint32_t GetSlipDamage() const;
    /// Spent defenses count too.
    uint32_t GetDefenseValue() const;
    int GetDignityValue() const;
    int CalculateSacrificeBoost() const;
    std::vector<BufferHistory> GetBufferHistory() const;

    /// That of the newest support that gives a range.
    AttackRange GetAttackRange() const;
    void UseAttackRange();
    /// The unit attacked, which ends its hiding.
    void Attack();
    /// These spend one use, and give the support that runs because it was the last, or -1.
    int ConsumeInvincibleCount() { return ConsumeCount(&SupportModel::IsInvincible); }
    int ConsumeDefenseCount() { return ConsumeCount(&SupportModel::IsDefense); }

    bool IsProtection() const { return Any(&SupportModel::IsProtection); }
    bool IsHide() const { return Any(&SupportModel::IsHide); }
    bool IsSprint() const { return Any(&SupportModel::IsSprint); }
    bool IsBind() const { return Any(&SupportModel::IsBind); }
    bool IsCharm() const { return Any(&SupportModel::IsCharm); }
    bool IsDoubleAttack() const { return Any(&SupportModel::IsDoubleAttack); }
    bool IsInvincible() const { return Any(&SupportModel::IsInvincible); }
    bool IsDefense() const { return Any(&SupportModel::IsDefense); }
    bool IsDefenseCount() const { return Any(&SupportModel::IsDefenseCount); }
    bool IsSilence() const { return Any(&SupportModel::IsSilence); }
    bool IsSlayer() const { return Any(&SupportModel::IsSlayer); }
    bool IsSelectableWithSupport() const { return !Any(&SupportModel::IsUnSelectableWithSupport); }
    /// Charm or slip damage. Bind does not count.
    bool IsBadStatus() const { return IsCharm() || GetSlipDamage() != 0; }
    /// Whether any support still grants something.
    bool IsAvailable() const;

    /// The abilities that the supports append for that trigger, with repeats.
    std::vector<uint32_t> SearchAppendSupportIds(CharacterTrigger trigger, CardCategory category) const;
    bool HasFinaleTrigger() const;
    bool HasTriggerSupport() const;

private:
    using Status = bool (SupportModel::*)() const;

    bool Any(Status status) const { return std::ranges::any_of(_list, status); }
    void Age(void (SupportModel::*count)());
    int ConsumeCount(Status status);

    SupportModelList _list;
};

}  // namespace veltrune
