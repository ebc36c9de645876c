/*
 * Loads equipment rows and turns their three support columns into one TriggeredSupports, which is
 * then asked by trigger and card category. The tutorial table has the same columns through a
 * shared Base struct, and EquipmentMaster is declared with it as its overlay.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/master/triggered_supports.h"
#include "data/master/tutorial_overlay.h"
#include "shared/support_define.h"

namespace veltrune {

struct EquipmentMasterValueBase : RowFields {
    uint32_t _equipmentId = Column("equipment_id");
    SupportTarget1 _target = Column("target");  ///< Whose units may wear it.
    std::string _addSupportTriggers = Column("add_support_triggers");
    std::string _addSupportTriggerCategories = Column("add_support_trigger_categories");
    std::string _addSupportIds = Column("add_support_ids");
};

using TutorialEquipmentMasterValueBase = EquipmentMasterValueBase;
// Sharing the normal row's columns lets SetDataFromTutorialMaster hand a tutorial row straight to
// SetData. A column added for one table is thereby declared for the other.
struct TutorialEquipmentMasterValue : DataRow<TutorialEquipmentMasterValue, TutorialEquipmentMasterValueBase> {};

class TutorialEquipmentMaster : public BaseDataTable2<TutorialEquipmentMaster, TutorialEquipmentMasterValue,
                                                      "tutorial_equipment_master", "equipment_id"> {};

/// What an equipment card grants its wearer.
class EquipmentMasterValue : public DataRow<EquipmentMasterValue, EquipmentMasterValueBase> {
public:
    // The three texts are parsed together, so _supports reflects the columns as they were at this
    // call; columns changed later need it to run again.
    void InitMember() override {
        _supports = TriggeredSupports::Parse(_addSupportIds, _addSupportTriggers, _addSupportTriggerCategories);
    }
    void SetDataFromTutorialMaster(const TutorialEquipmentMasterValue& tutorial) { SetData(tutorial); }

    SupportTarget1 GetTarget() const { return _target; }
    // Compares the exact value: equipment for all units answers true to IsTargetAllCharacter and
    // false here.
    bool IsTargetMyCharacter() const { return _target == SupportTarget1::kMy; }
    bool IsTargetEnemyCharacter() const { return _target == SupportTarget1::kEnemy; }
    bool IsTargetAllCharacter() const { return _target == SupportTarget1::kAll; }
    const TriggeredSupports& GetSupports() const { return _supports; }
    /// 0 when there is none.
    uint32_t GetSupportIdFromTrigger(CharacterTrigger trigger, CardCategory category) const {
        return _supports.GetSupportIdFromTrigger(trigger, category);
    }

private:
    TriggeredSupports _supports;
};

class EquipmentMaster : public OverlaidTable<EquipmentMaster, EquipmentMasterValue, "equipment_master", "equipment_id",
                                             TutorialEquipmentMaster> {};

}  // namespace veltrune
