/*
 * Looks up a skin's phrase and expression in the master table; a missing row gives a fixed notice
 * with the default expression.
 */
#include "battle/ui/battle_emotion.h"

#include "data/master/battle_emotion_master.h"

namespace veltrune {

BattleEmotion::EmotionData BattleEmotion::GetEmotionData(uint32_t skinId, EmotionKind kind) {
    const auto row = BattleEmotionMaster::Instance().GetValueFromKind(skinId, static_cast<uint32_t>(kind));
    if (!row) return {"定型文言が設定されていません"};
    return {row->_message, static_cast<uint32_t>(row->_expression)};
}

}  // namespace veltrune
