#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

#include "data/data_table.h"
#include "shared/support_define.h"

namespace veltrune {

class CardMasterValue;

/// What the target filters ask of a unit on the board.
class TargetableUnit {
public:
    virtual int GetNowSoul() const = 0;
    virtual bool IsEquipment() const = 0;
    virtual bool IsCharm() const = 0;
    virtual bool IsHaveDignity() const = 0;
    virtual bool IsEvolutioned() const = 0;
    virtual bool IsDamaged() const = 0;
    virtual bool AvailableAttack() const = 0;

protected:
    ~TargetableUnit() = default;
};

struct SupportTargetStatusMasterValueBase : RowFields {
    uint32_t _supportId = Column("support_id");
    SupportTargetStatusEquipModes _equipMode = Column("equip_mode");
    // A bound is a soul above 0, or -1 for the sender's soul. Any other value sets none.
    int32_t _soulGtOrEqual = Column("soul_gt_or_equal");
    int32_t _soulLtOrEqual = Column("soul_lt_or_equal");
    SupportTargetStatusCharmModes _charmMode = Column("charm_mode");
    SupportTargetStatusDignityModes _dignityMode = Column("dignity_mode");
    SupportTargetStatusEvolutionModes _evolutionMode = Column("evolution_mode");
    SupportTargetStatusDamageModes _damageMode = Column("damage_mode");
    SupportTargetStatusAttackableModes _attackableMode = Column("attackable_mode");
};

/// Filters the units that a support may target. A mode outside its enum throws std::out_of_range when it is tested.
struct SupportTargetStatusMasterValue : DataRow<SupportTargetStatusMasterValue, SupportTargetStatusMasterValueBase> {
    bool IsTargetable(const TargetableUnit& unit) const;
    bool IsTargetable(const TargetableUnit& unit, int senderSoul) const;
    /// For a card in the deck, of which only dignity and base soul are known.
    bool IsTargetable(const CardMasterValue& card) const;
};

class SupportTargetStatusMaster : public BaseDataTable2<SupportTargetStatusMaster, SupportTargetStatusMasterValue,
                                                        "support_target_status_master", "support_id"> {
public:
    using Validator = std::function<bool(const SupportTargetStatusMasterValue&, const TargetableUnit&)>;

    /// True for a support without a row.
    bool IsTargetable(uint32_t supportId, const TargetableUnit& unit) const;
    /// Answers in place of the rows until it is set to null.
    void SetOnValidateTargetable(Validator validator) { _onValidateTargetable = std::move(validator); }

private:
    Validator _onValidateTargetable;
};

struct BattleTargetStatusMasterValueBase : RowFields {
    uint32_t _supportId = Column("support_id");
    SupportTargetStatusCharmModes _charmMode = Column("charm_mode");
};

/// Filters the targets of a support that an attack fires.
struct BattleTargetStatusMasterValue : DataRow<BattleTargetStatusMasterValue, BattleTargetStatusMasterValueBase> {
    bool IsTargetable(const TargetableUnit& unit) const;
};

class BattleTargetStatusMaster : public BaseDataTable2<BattleTargetStatusMaster, BattleTargetStatusMasterValue,
                                                       "battle_target_status_master", "support_id"> {
public:
    /// True for a support without a row.
    bool IsTargetable(uint32_t supportId, const TargetableUnit& unit) const;
};

}  // namespace veltrune
