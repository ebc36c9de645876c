#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/master/triggered_supports.h"
#include "data/master/tutorial_overlay.h"
#include "shared/support_define.h"

namespace veltrune {

/// The columns that a unit row and its tutorial replacement both have.
struct TutorialCharacterMasterValueBase : RowFields {
    uint32_t _characterId = Column("character_id");
    uint32_t _soul = Column("soul");
    int32_t _summonableField = Column("summonable_field");  ///< 0: its player's own side; 1: the opponent's.
    std::string _supportIds = Column("support_ids");
    std::string _supportTriggers = Column("support_triggers");
    std::string _supportEndTriggers = Column("support_end_triggers");
    std::string _supportTriggerCategories = Column("support_trigger_categories");
    // The abilities that replace those above while the unit carries equipment.
    std::string _equipmentSupportIds = Column("equipment_support_ids");
    std::string _equipmentSupportTriggers = Column("equipment_support_triggers");
    std::string _equipmentSupportEndTriggers = Column("equipment_support_end_triggers");
    std::string _equipmentSupportTriggerCategories = Column("equipment_support_trigger_categories");
    CharacterSupportMotionKind _supportMotionKind = Column("support_motion_kind");
    uint32_t _equipmentSlot = Column("equipment_slot");
    bool _isSelectableWithSupport = Column("is_selectable_with_support");
    bool _protection = Column("protection");
    bool _hide = Column("hide");
    bool _sprint = Column("sprint");
    bool _doubleAttack = Column("double_attack");
    AttackRange _attackRange = Column("attack_range");
    bool _slayer = Column("slayer");
    bool _bind = Column("bind");
    uint32_t _dignity = Column("dignity");
    std::string _summonMotionName = Column("summon_motion_name");
    int32_t _sacrificeBonus = Column("sacrifice_bonus");  ///< Soul that the unit yields on top of its own.
};

struct TutorialCharacterMasterValue : DataRow<TutorialCharacterMasterValue, TutorialCharacterMasterValueBase> {};

class TutorialCharacterMaster : public BaseDataTable2<TutorialCharacterMaster, TutorialCharacterMasterValue,
                                                      "tutorial_character_master", "character_id"> {};

struct CharacterMasterValueBase : TutorialCharacterMasterValueBase {
    int32_t _playTrapDelayMsec =
        Column("play_trap_delay_msec");  ///< Wait between the unit's summon and the traps of its slot.
};

/// A unit: its soul, traits and abilities. `isEquipment` says whether the unit carries equipment now.
class CharacterMasterValue : public DataRow<CharacterMasterValue, CharacterMasterValueBase> {
public:
    void InitMember() override;
    void SetDataFromTutorialMaster(const TutorialCharacterMasterValue& tutorial);

    AttackRange GetAttackRange() const { return _attackRange; }
    const TriggeredSupports& GetSupports(bool isEquipment) const { return isEquipment ? _equipped : _own; }
    const std::vector<uint32_t>& GetSupportIds() const { return _own.ids; }
    const std::vector<CharacterTrigger>& GetSupportTriggers() const { return _own.triggers; }
    /// 0 when there is none. A unit without abilities for the equipped state keeps its own.
    uint32_t GetSupportIdFromTrigger(bool isEquipment, CharacterTrigger trigger, CardCategory category) const;
    CharacterEndTrigger GetSupportEndTrigger(bool isEquipment, uint32_t supportId) const;
    /// 0 past the end of the list.
    uint32_t GetSupportID(size_t index, bool isEquipment) const;
    /// The state number of the unit model's motion while one of its supports acts.
    int GetSupportMotionStateName() const;
    float CalcPlayTrapDelaySec() const;
    bool HasFinaleTrigger() const;
    bool HasTriggerSupport() const;

private:
    TriggeredSupports _own;
    TriggeredSupports _equipped;
};

class CharacterMaster : public OverlaidTable<CharacterMaster, CharacterMasterValue, "character_master", "character_id",
                                             TutorialCharacterMaster> {};

}  // namespace veltrune
