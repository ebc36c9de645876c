#pragma once

#include <cstdint>

#include "engine/base/json.h"
#include "shared/php_define.h"

namespace veltrune {

/// What a battle earned, and where the player stood before it.
struct ResultParam {
    BattleResult resultState = BattleResult::kNone;
    CardClass playerClass{};
    uint32_t prevClassLv = 0;
    uint32_t prevClassExp = 0;
    uint32_t addClassExp = 0;
    /// 0 unless the battle was ranked.
    uint32_t prevRankId = 0;
    uint32_t prevRankExp = 0;
    uint32_t enemyRankId = 0;
    /// The chapter that was cleared for the first time, or 0.
    uint32_t clearChapterId = 0;
    bool allChapterClear = false;
    /// Of the running promotion series.
    uint32_t prevWinCount = 0;
    uint32_t prevLoseCount = 0;
    /// Null when everything fitted.
    Json rewardOver;
    /// Null when no quest was cleared.
    Json questClear;
};

/// What the result cut-in needs besides.
struct ResultCutinParam : ResultParam {
    bool retireFlg = false;
    uint32_t mySoul = 0;
    uint32_t mySkinId = 0;
    uint32_t enemySoul = 0;
    uint32_t enemySkinId = 0;
};

}  // namespace veltrune
