#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "data/master/cosmetic_masters.h"

namespace veltrune {

struct BattleEmotionMasterValueBase : RowFields {
    uint32_t _emotionId = Column("emotion_id");
    uint32_t _skinId = Column("skin_id");
    uint32_t _kind = Column("kind");  ///< The occasion.
    std::string _message = Column("message");
    LeaderSkinMaster::ExpressionKind _expression = Column("expression");
};

struct BattleEmotionMasterValue : DataRow<BattleEmotionMasterValue, BattleEmotionMasterValueBase> {};

/// What leaders say in battle.
class BattleEmotionMaster
    : public BaseDataTable2<BattleEmotionMaster, BattleEmotionMasterValue, "battle_emotion_master", "emotion_id"> {
public:
    /// One of the skin's lines for that occasion, or null.
    RowPtr GetValueFromKind(uint32_t skinId, uint32_t kind) const;
};

}  // namespace veltrune
