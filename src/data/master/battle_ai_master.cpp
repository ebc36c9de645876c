/*
 * Looks up AI weights by id, card class and type, and AI strength by id, with a default row as
 * fallback.
 */
#include "data/master/battle_ai_master.h"

#include <algorithm>
#include <map>

namespace veltrune {

std::map<BattleAiMaster::Type, BattleAiMaster::RowPtr> BattleAiMaster::GetValueToTypeList(
    CardClass cardClass, uint32_t aiId, const std::vector<Type>& typeList) const {
    // Id 0 and unknown ids leave early, before the lookup below would log a miss.
    if (aiId == 0 || !ContainsFromPrimaryKey(aiId)) return {};

    const RowMap& rows = GetValueFromPrimaryKey(aiId, static_cast<uint32_t>(cardClass));
    std::map<Type, RowPtr> weights;
    for (const Type type : typeList) {
        // Row keys are one above the enum value: type 0 is found under 1. Types without a row are
        // left out.
        if (const RowPtr* row = rows.Find(static_cast<uint32_t>(type) + 1)) weights[type] = *row;
    }
    return weights;
}

BattleAiStrengthMasterValue::Ptr BattleAiStrengthMasterValue::CreateDefault() {
    const Ptr row = std::make_shared<BattleAiStrengthMasterValue>();
    row->_handKeep = 2;
    row->_handKeepBorder = 5;
    row->_decisionType = static_cast<uint32_t>(DecisionType::kNormal);
    return row;
}

BattleAiStrengthMasterValue::DecisionType BattleAiStrengthMasterValue::GetDecisionType() const {
    // Values above kVeryHard are clamped to it, so the cast stays within the enum's upper end.
    return static_cast<DecisionType>(std::min(_decisionType, static_cast<uint32_t>(DecisionType::kVeryHard)));
}

BattleAiStrengthMaster::RowPtr BattleAiStrengthMaster::GetValueOrDefault(uint32_t aiId) const {
    const RowPtr row = aiId != 0 ? TryGetValue(aiId) : nullptr;
    return row ? row : _defaultValue;
}

}  // namespace veltrune
