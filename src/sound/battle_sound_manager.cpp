/*
 * Turns the events of a battle into calls on SoundManager: music by class, a music control by who
 * leads, and voices by skin or card. One class table supplies both the field tune and the voice
 * sheet, while the cue within that sheet comes from the master row of the skin or card. Nothing is
 * remembered here between calls.
 */
#include "sound/battle_sound_manager.h"

#include <algorithm>

#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "engine/base/log.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

struct ClassSounds {
    CardClass cardClass;
    BackGroundMusicDefine field;
    const char* voiceSheet;
};

// Sheet names cannot be derived from the class names: kGesh speaks from "demo" and kBrum from
// "fallen".
constexpr ClassSounds kClassSounds[] = {{CardClass::kSev, BackGroundMusicDefine::kSevField, "sevrina"},
                                        {CardClass::kRud, BackGroundMusicDefine::kRudField, "rud"},
                                        {CardClass::kLume, BackGroundMusicDefine::kLumeField, "lume"},
                                        {CardClass::kGesh, BackGroundMusicDefine::kGeshField, "demo"},
                                        {CardClass::kBrum, BackGroundMusicDefine::kBrumField, "fallen"}};

using Skin = LeaderSkinMasterValueBase;

/// By `LeaderVoiceDefine`.
constexpr std::string Skin::* kLeaderVoices[] = {
    &Skin::_titleVoice,   &Skin::_battleStartVoice, &Skin::_battleStartMirrorVoice,
    &Skin::_gameVoice1,   &Skin::_gameVoice2,       &Skin::_resultVoice,
    &Skin::_stabbedVoice, &Skin::_emotVoice1,       &Skin::_emotVoice2,
    &Skin::_emotVoice3,   &Skin::_emotVoice4,       &Skin::_emotVoice5};

constexpr uint32_t kEmoteCount = 5;
constexpr float kMeritAhead = 0.15f;
constexpr float kMeritBehind = 0.25f;

// A class without a row, such as kCommon, gets no music and a non-null sheet pointer, because
// GetClassSheet builds a std::string from it.
ClassSounds SoundsOf(CardClass cardClass) {
    const auto found = std::ranges::find(kClassSounds, cardClass, &ClassSounds::cardClass);
    return found != std::end(kClassSounds) ? *found : ClassSounds{cardClass, BackGroundMusicDefine::kNone, ""};
}

}  // namespace

void BattleSoundManager::PlayBattleField(CardClass cardClass) {
    SoundManager::BackGroundMusicPlay(SoundsOf(cardClass).field);
}

void BattleSoundManager::ChangeBattleFieldGameSituation(int difference) {
    if (difference != 0) Log::Info("{}", difference > 0 ? "優勢に" : "劣勢に");
    // An even score gives 0, and being behind gives more than being ahead, so the control is not a
    // scale from losing to winning.
    const float merit = difference > 0 ? kMeritAhead : difference < 0 ? kMeritBehind : 0;
    SoundManager::SetAISACControl(SoundKind::kBGM, "Merit", merit);
}

void BattleSoundManager::PlayLeaderVoice(uint32_t skinId, LeaderVoiceDefine type, bool que) {
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    // The enumerator's number is the index into kLeaderVoices, so both must keep the same order:
    // kStabbed is 6 and selects _stabbedVoice.
    SoundManager::VoicePlay(GetClassSheet(skin->_class), (*skin).*kLeaderVoices[static_cast<size_t>(type)], que);
}

void BattleSoundManager::PlayEmotVoice(uint32_t skinId, uint32_t emotNo) {
    // Both bounds matter. With kEmot1 at 7, emote 3 becomes 7 + 3 - 1 = 9, which is kEmot3; 0
    // would become 6, the stabbed voice, and 6 would become 12, past the table's last index of 11.
    if (emotNo < 1 || emotNo > kEmoteCount) return;
    PlayLeaderVoice(
        skinId, static_cast<LeaderVoiceDefine>(static_cast<uint32_t>(LeaderVoiceDefine::kEmot1) + emotNo - 1), false);
}

void BattleSoundManager::PlayCardVoice(uint32_t cardId, CardVoiceDefine type, bool que) {
    const auto card = CardMaster::Instance().GetValueFromPrimaryKey(cardId);
    const std::string& cue = type == CardVoiceDefine::kSummon ? card->_summonVoice : card->_destructionVoice;
    // A card may have no voice for this moment; its empty cue is skipped here and never reaches
    // SoundManager.
    if (!cue.empty()) SoundManager::VoicePlay(GetClassSheet(card->_class), cue, que);
}

std::string BattleSoundManager::GetClassSheet(CardClass targetClass) { return SoundsOf(targetClass).voiceSheet; }

}  // namespace veltrune
