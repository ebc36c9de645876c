#pragma once

#include <cstdint>
#include <string>

namespace veltrune {

/// The occasions on which a leader speaks. The first five are the emote buttons.
enum class EmotionKind {
    kFinish = 1,
    kCongraturation = 2,
    kHellow = 3,
    kThanks = 4,
    kFailure = 5,
    kWin = 6,
    kLose = 7,
    kSameHellow = 8,  ///< The greeting when both leaders wear the same skin.
    kBattleStartHello = 9,
};

/// The fixed phrases of leader skins.
class BattleEmotion {
public:
    using EmotionKind = veltrune::EmotionKind;

    static constexpr uint32_t kNormalExpression = 1;

    struct EmotionData {
        std::string message;
        uint32_t expression = kNormalExpression;
    };

    /// One of the skin's phrases for the occasion, or a notice that it has none.
    static EmotionData GetEmotionData(uint32_t skinId, EmotionKind kind);
    static std::string GetMessage(uint32_t skinId, EmotionKind kind) { return GetEmotionData(skinId, kind).message; }
};

}  // namespace veltrune
