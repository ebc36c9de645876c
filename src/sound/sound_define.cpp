/*
 * Translates the game's names for effects and music into the sheet and cue to play. Each lookup is
 * a switch whose cases name only a sheet, and a shared helper adds the cue "1". Names without a
 * sound leave the switch and end in an empty address. No state is involved, so the same name gives
 * the same address at any time.
 */
#include "sound/sound_define.h"

namespace veltrune::SoundDefine {
namespace {

/// Each effect and tune has a sheet to itself.
CueAddress OnlyCueOf(const char* sheet) { return {sheet, "1"}; }

}  // namespace

CueAddress GetSoundEffectDefineData(SoundEffectDefine soundEffectType) {
    using enum SoundEffectDefine;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new effect that has no line here.
    switch (soundEffectType) {
        case kPositiveTouch: return OnlyCueOf("seMain01");
        case kNegativeTouch: return OnlyCueOf("seMain02");
        case kFooterTap: return OnlyCueOf("seMain03");
        case kTextView: return OnlyCueOf("seMain06");
        case kRoomJoin: return OnlyCueOf("seMain10");
        case kRoomLeave: return OnlyCueOf("seMain11");
        case kClassListSlide: return OnlyCueOf("seMain13");
        case kFavoriteChange: return OnlyCueOf("seMain14");
        case kDeckCardIn: return OnlyCueOf("seMain18");
        case kDeckCardOut: return OnlyCueOf("seMain19");
        case kSliderMove: return OnlyCueOf("seMain28");
        case kGuideMark: return OnlyCueOf("seMain29");
        case kGuideGood: return OnlyCueOf("seMain30");
        case kCardPullOut: return OnlyCueOf("seBattle05");
        // Shares its sheet with kCardPullOut, so a new recording in that sheet changes both
        // sounds.
        case kCardDetailTurn: return OnlyCueOf("seBattle05");
        case kCardDetailView: return OnlyCueOf("seBattle06");
        // This and the next two names play one sheet. To give one of them a sound of its own,
        // change its case and leave the sheet alone.
        case kTurnEndTouch: return OnlyCueOf("seBattle07");
        case kDeckTouch: return OnlyCueOf("seBattle07");
        case kCardEffectSelect: return OnlyCueOf("seBattle07");
        case kTimeUp: return OnlyCueOf("seBattle08");
        case kEmotOpen: return OnlyCueOf("seBattle09");
        case kSoulAdd: return OnlyCueOf("seBattle10");
        case kSoulRemove: return OnlyCueOf("seBattle11");
        case kSystemWindowOpen: return OnlyCueOf("seBattle13");
        case kHandScaling: return OnlyCueOf("seBattle14");
        case kCardDraw: return OnlyCueOf("seBattle15");
        case kCardDrag: return OnlyCueOf("seBattle17");
        case kCardConfrim: return OnlyCueOf("seBattle18");
        case kAttakTargetArrow: return OnlyCueOf("seBattle24");
        case kGaugeUp: return OnlyCueOf("seBattle28");
        case kGaugeDown: return OnlyCueOf("seBattle29");
        case kHighRankWin: return OnlyCueOf("seBattle33");
        case kHighRankLose: return OnlyCueOf("seBattle34");
        // Sheet numbers do not follow the order of the enumerators, so a sheet cannot be computed
        // from a value: kHighRankLose uses seBattle34, and kGiveDamage, the next one, seBattle25.
        case kGiveDamage: return OnlyCueOf("seBattle25");
        case kRecieveDamage: return OnlyCueOf("seBattle26");
        case kGeshPiece: return OnlyCueOf("seBattle72");
        case kArrowHit: return OnlyCueOf("seBattle127");
        case kMagicHit: return OnlyCueOf("seBattle131");
        case kPlusEmotion: return OnlyCueOf("seMain07");
        case kMinusEmotion: return OnlyCueOf("seMain08");
        case kLoginBonusUpGrade: return OnlyCueOf("seMain05");
        case kGaugeMax: return OnlyCueOf("seBattle30");
        case kMyTurnStart: return OnlyCueOf("seBattle163");
        case kEnemyTurnStart: return OnlyCueOf("seBattle164");
        case kNone: break;
    }
    // Reached by kNone, and by a number cast to the enum that no case names. Both strings are then
    // empty.
    return {};
}

CueAddress GetBackGroundMusicDefineData(BackGroundMusicDefine backGroundMusicType) {
    using enum BackGroundMusicDefine;
    switch (backGroundMusicType) {
        case kTitle: return OnlyCueOf("bgmMain01");
        case kHome: return OnlyCueOf("bgmMain02");
        case kWin: return OnlyCueOf("bgmBattle01");
        case kLose: return OnlyCueOf("bgmBattle02");
        // The five field tunes are the ones that the class table in battle_sound_manager.cpp
        // refers to. A tune for another class needs an enumerator, a case here and a row there.
        case kSevField: return OnlyCueOf("bgmBattle03");
        case kRudField: return OnlyCueOf("bgmBattle04");
        case kLumeField: return OnlyCueOf("bgmBattle05");
        case kGeshField: return OnlyCueOf("bgmBattle06");
        case kBrumField: return OnlyCueOf("bgmBattle07");
        // These three give the same empty address, so code that must tell kStop from kNone has to
        // look at the enumerator and not at the result.
        case kNone:
        case kStop:
        case kColosseum: break;
    }
    return {};
}

}  // namespace veltrune::SoundDefine
