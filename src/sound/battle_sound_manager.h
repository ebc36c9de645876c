#pragma once

#include <cstdint>
#include <string>

#include "shared/php_define.h"
#include "sound/sound_define.h"

namespace veltrune {

/// Chooses a battle's music, and the voices of its leaders and cards.
class BattleSoundManager {
public:
    static void PlayBattleField(CardClass cardClass);
    /// Colours the music by the local player's soul minus the opponent's.
    static void ChangeBattleFieldGameSituation(int difference);

    static void PlayLeaderVoice(uint32_t skinId, LeaderVoiceDefine type, bool que);
    /// Emotes count from 1.
    static void PlayEmotVoice(uint32_t skinId, uint32_t emotNo);
    static void PlayCardVoice(uint32_t cardId, CardVoiceDefine type, bool que);
    /// Empty for common cards.
    static std::string GetClassSheet(CardClass targetClass);
};

}  // namespace veltrune
