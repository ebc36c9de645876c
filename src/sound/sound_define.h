/*
 * Names the sounds that the game can ask for and the address, a cue within a sheet, to which
 * effects and music are resolved. Voices have no lookup here, as their cues come from master rows.
 * The aliases at the end lift the enums into veltrune, but not the two lookup functions.
 */
#pragma once

#include <string>

namespace veltrune {

struct CueAddress {
    std::string sheet;
    std::string cue;

    bool operator==(const CueAddress&) const = default;
};

/// The game's names for its effects, music and voices.
namespace SoundDefine {

// kNone stands last, so a zero-initialised value means kPositiveTouch and not silence; in
// BackGroundMusicDefine zero is kNone.
enum class SoundEffectDefine {
    kPositiveTouch,
    kNegativeTouch,
    kFooterTap,
    kTextView,
    kRoomJoin,
    kRoomLeave,
    kClassListSlide,
    kFavoriteChange,
    kDeckCardIn,
    kDeckCardOut,
    kSliderMove,
    kGuideMark,
    kGuideGood,
    kCardPullOut,
    kCardDetailTurn,
    kCardDetailView,
    kTurnEndTouch,
    kDeckTouch,
    kCardEffectSelect,
    kTimeUp,
    kEmotOpen,
    kSoulAdd,
    kSoulRemove,
    kSystemWindowOpen,
    kHandScaling,
    kCardDraw,
    kCardDrag,
    kCardConfrim,
    kAttakTargetArrow,
    kGaugeUp,
    kGaugeDown,
    kHighRankWin,
    kHighRankLose,
    kGiveDamage,
    kRecieveDamage,
    kGeshPiece,
    kArrowHit,
    kMagicHit,
    kPlusEmotion,
    kMinusEmotion,
    kLoginBonusUpGrade,
    kGaugeMax,
    kMyTurnStart,
    kEnemyTurnStart,
    kNone,
};

enum class BackGroundMusicDefine {
    kNone,
    kStop,
    kTitle,
    kHome,
    kWin,
    kLose,
    kSevField,
    kRudField,
    kLumeField,
    kGeshField,
    kBrumField,
    kColosseum,
};

// The values index the voice table in battle_sound_manager.cpp, so any change of order must be
// made in both. kEmot1 to kEmot5 must stay consecutive, because PlayEmotVoice counts up from the
// first.
enum class LeaderVoiceDefine {
    kTitle,
    kBattleStart,
    kBattleStartMirror,
    kGame1,
    kGame2,
    kResult,
    kStabbed,
    kEmot1,
    kEmot2,
    kEmot3,
    kEmot4,
    kEmot5,
};

enum class CardVoiceDefine { kSummon, kDestruction };

/// A value without a sound gives an empty address.
CueAddress GetSoundEffectDefineData(SoundEffectDefine soundEffectType);
CueAddress GetBackGroundMusicDefineData(BackGroundMusicDefine backGroundMusicType);

}  // namespace SoundDefine

using SoundDefine::BackGroundMusicDefine;
using SoundDefine::CardVoiceDefine;
using SoundDefine::LeaderVoiceDefine;
using SoundDefine::SoundEffectDefine;

}  // namespace veltrune
