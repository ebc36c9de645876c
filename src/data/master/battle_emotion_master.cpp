#include "data/master/battle_emotion_master.h"

#include "engine/core/random.h"

namespace veltrune {

BattleEmotionMaster::RowPtr BattleEmotionMaster::GetValueFromKind(uint32_t skinId, uint32_t kind) const {
    const RowList lines =
        FindAll([=](const BattleEmotionMasterValue& line) { return line._skinId == skinId && line._kind == kind; });
    if (lines.empty()) return nullptr;
    // Only the speaker's client picks the line, so a draw from the rules' generator would put the two out of step.
    return lines[Random::Cosmetic().Range(0, static_cast<int>(lines.size()))];
}

}  // namespace veltrune
