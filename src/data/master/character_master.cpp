/*
 * Turns a unit's ability columns into two parsed sets, one for the bare unit and one for the
 * equipped unit, and answers lookups from them. `InitMember` builds both sets;
 * `SetDataFromTutorialMaster` replaces the shared columns and must then build them again, as the
 * lookups do not read the columns.
 */
#include "data/master/character_master.h"

#include <algorithm>

#include "framework/enum_extensions.h"

namespace veltrune {

void CharacterMasterValue::InitMember() {
    _own = TriggeredSupports::Parse(_supportIds, _supportTriggers, _supportTriggerCategories, _supportEndTriggers);
    _equipped = TriggeredSupports::Parse(_equipmentSupportIds, _equipmentSupportTriggers,
                                         _equipmentSupportTriggerCategories, _equipmentSupportEndTriggers);
}

void CharacterMasterValue::SetDataFromTutorialMaster(const TutorialCharacterMasterValue& tutorial) {
    static_cast<TutorialCharacterMasterValueBase&>(*this) = tutorial;
    InitMember();
}

uint32_t CharacterMasterValue::GetSupportIdFromTrigger(bool isEquipment, CharacterTrigger trigger,
                                                       CardCategory category) const {
    // Only this lookup falls back to the unit's own set when the equipped one is empty.
    // `GetSupportID` reads the equipped list as it is and gives 0 there.
    return GetSupports(isEquipment && !_equipped.ids.empty()).GetSupportIdFromTrigger(trigger, category);
}

CharacterEndTrigger CharacterMasterValue::GetSupportEndTrigger(bool isEquipment, uint32_t supportId) const {
    return GetSupports(isEquipment).GetEndTrigger(supportId);
}

uint32_t CharacterMasterValue::GetSupportID(size_t index, bool isEquipment) const {
    const auto& ids = GetSupports(isEquipment).ids;
    return index < ids.size() ? ids[index] : 0;
}

int CharacterMasterValue::GetSupportMotionStateName() const {
    constexpr int kSlipDamageState = 10;
    return _supportMotionKind == CharacterSupportMotionKind::kSlipDamage ? kSlipDamageState : 0;
}

// A negative delay counts as none; 1500 gives 1.5 seconds.
float CharacterMasterValue::CalcPlayTrapDelaySec() const { return std::max(_playTrapDelayMsec, 0) / 1000.0f; }

bool CharacterMasterValue::HasFinaleTrigger() const {
    // Looks at the unit's own abilities only, not at those for the equipped state.
    return std::ranges::any_of(_own.triggers, EnumExtensions::IsFinaleTrigger);
}

bool CharacterMasterValue::HasTriggerSupport() const {
    return std::ranges::any_of(_own.triggers, EnumExtensions::IsTypeTrigger);
}

}  // namespace veltrune
