#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "framework/singleton.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

/// What a screen tells the battle scene before that exists: who plays, and with what.
struct BattleSetup : Singleton<BattleSetup> {
    static constexpr uint32_t kDefaultSkinId = 100;

    /// The battle goes on from a snapshot.
    bool _restartFlg = false;
    /// Whoever resumed the battle has joined its room already.
    bool _alreadyConnectRoom = false;
    int32_t _randomSeed = 0;
    uint32_t _chapterId = 0;
    uint32_t _eventId = 0;
    PlayerCamp _firstCamp = PlayerCamp::kMy;
    /// Whose battlefield and music are used.
    CardClass _backgroundClass{};

    /// In the order of drawing.
    std::vector<uint32_t> _myCardIds;
    uint32_t _mySkinId = kDefaultSkinId;
    uint32_t _mySleeveId = 0;
    uint32_t _myMatId = 0;
    std::string _myName;

    std::vector<uint32_t> _enemyCardIds;
    uint32_t _enemySkinId = kDefaultSkinId;
    uint32_t _enemySleeveId = 0;
    uint32_t _enemyMatId = 0;
    std::string _enemyName;
    uint32_t _enemyRankId = 0;
    uint32_t _enemyWinCnt = 0;

    /// The back key runs the last of these, while it is enabled.
    std::vector<Action> _callbackList;
    bool _backKeyEnable = false;
};

}  // namespace veltrune
