/*
 * Runs the cut-in that introduces both players before a battle. `Play` creates the labels,
 * registers an action for each line that the animation will send, swaps in the textures and starts
 * a single pass. From then on the animation sets the timing: its lines show and hide the name
 * panels, make the leaders talk and move the main UI's title. The end of the pass destroys the
 * cut-in.
 */
#include "fx/cutin/anim2d_preparation.h"

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_emotion.h"
#include "battle/ui/preparation_main_ui.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "engine/draw/line_breaks.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {
namespace {

/// The texture slots of one half of the screen.
struct Half {
    int leader;
    int speakingLeader;
    int background;
};

// Indices for `ReplaceTexture`, which must match the slots of the loaded template.
constexpr Half kPlayerHalf{2, 3, 6};
constexpr Half kEnemyHalf{0, 1, 4};
constexpr int kCoinSlot = 10;
constexpr const char* kFolder = "Preparation";
constexpr int kTalkLineLength = 11;
constexpr uint32_t kShortestStreak = 2;
constexpr float kRankIconScale = 0.8f;

LeaderSkinMasterValue::Ptr Skin(uint32_t skinId) { return LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId); }

// Leaves the speaking slot alone; `Greet` fills it when the leader talks.
void ShowLeader(Anim2DBase& cutin, const Half& half, const LeaderSkinMasterValue& skin) {
    cutin.ReplaceTexture(half.leader, skin.GetTexturePath(LeaderExpression::kNormal));
    cutin.ReplaceTexture(half.background,
                         Anim2DBase::TexturePath(kFolder, "ClassBg" + ClassUtils::GetClassFileName(skin._class)));
}

void FillNamePanel(SceneObject panel, PlayerCamp camp, uint32_t rankId) {
    const PlayerData& player = *PlayerData::GetPlayerData(camp);
    panel.GetChildren<Label>("Value")->SetText(player.GetPlayerName());
    if (BattleManager::Instance().GetBattleKind() == BattleKind::kRank) {
        RankLargeIcon::Create(rankId, 1, panel.GetChildren("RankGO"))->SetLocalScale(kRankIconScale);
    }
    // One win shows nothing; two or more show the streak, whatever the kind of battle.
    if (player.GetWinCnt() >= kShortestStreak) {
        ResultConsecutiveVictory::Create(player.GetWinCnt())->SetParent(panel.GetChildren("Victory"));
    }
}

// The bubble has a label for each of its two lines; a longer phrase breaks where Japanese may break.
void FillBubble(SceneObject bubble, const std::string& phrase) {
    const std::string broken = BreakIntoColumns(phrase, kTalkLineLength, LineBreaking::kJapanese);
    const size_t lineEnd = broken.find('\n');
    const Ref<Label> secondLine = bubble.GetChildren<Label>("Label");
    // Without a break `lineEnd` is npos, and `substr` then takes the whole phrase.
    bubble.GetComponent<Label>()->SetText(broken.substr(0, lineEnd));
    if (lineEnd != std::string::npos) {
        // A phrase that breaks into three or more lines has only this label left, so everything
        // after the first line is joined again.
        secondLine->SetText(ReplaceAll(broken.substr(lineEnd + 1), "\n", ""));
    } else {
        secondLine->GetObject().SetActive(false);
        // The frame is authored around two lines.
        bubble.GetChildren("Bubble").SetLocalPositionY(0);
    }
    // Hidden by its size until `Greet` scales it up.
    bubble.SetLocalScale(0);
}

void Greet(Anim2DBase& cutin, const Half& half, SceneObject bubble, uint32_t skinId, LeaderVoiceDefine voice) {
    bubble.ScaleTo(Vec3(1), Anim2DPreparation::kTalkDuration);
    cutin.ReplaceTexture(half.speakingLeader, Skin(skinId)->GetTexturePath(LeaderExpression::kSmile));
    BattleSoundManager::PlayLeaderVoice(skinId, voice, true);
}

}  // namespace

std::string Anim2DPreparation::GetClassSpriteName(CardClass cls) {
    if (cls == CardClass::kSev) return "Sev";
    return cls == CardClass::kRud ? "Rud" : "Dra";
}

void Anim2DPreparation::Play(Ref<PreparationMainUI> mainUI, bool isMyTurn, const Source& mySrc, const Source& enemySrc,
                             Action beforeCoinTossCallback) {
    // Set before the labels are created, so it does not reach them.
    SetSortingOrderAllChildren(-1);
    CreateLabels(mySrc, enemySrc);
    SetPlayEndCallback([this] { DestroySceneObject(); });

    SetUserDataCallback("UserName", [this] { ToggleNames(); });
    SetUserDataCallback("Runk", [this] { HideRanks(); });
    ListenToGreetings(mySrc.skinId, enemySrc.skinId);
    // The tab belongs to the name: `OnUserData` strips only spaces from a line before it looks for
    // an action.
    SetUserDataCallback("\tinactive", std::move(beforeCoinTossCallback));
    SetUserDataCallback("CoinTossResult", [mainUI] { mainUI->StartTitle(); });
    SetUserDataCallback("CoinTossResultMove", [mainUI] { mainUI->MoveTitle(); });

    ShowLeader(*this, kPlayerHalf, *Skin(mySrc.skinId));
    ShowLeader(*this, kEnemyHalf, *Skin(enemySrc.skinId));
    // When `isMyTurn` is true, the template's own coin texture stays.
    if (!isMyTurn) ReplaceTexture(kCoinSlot, TexturePath(kFolder, "CoinAfter"));
    // Comes last, so that the textures and actions are in place before a frame plays. The pass
    // must be finite, because an endless loop would never reach the end callback that removes the
    // cut-in.
    Anim2DBase::Play(kAnimationNoLoop);
}

void Anim2DPreparation::CreateLabels(const Source& mySrc, const Source& enemySrc) {
    const SceneObject labels = WidgetManager::CreateTemplate("UI/Scenes/BattleScene/PreparationLabel", GetObject());
    _playerData = labels.GetChildren("PlayerData");
    _enemyData = labels.GetChildren("EnemyData");
    _playerTalk = labels.GetChildren("PlayerTalk");
    _enemyTalk = labels.GetChildren("EnemyTalk");

    FillNamePanel(_playerData, PlayerCamp::kMy, mySrc.rankId);
    FillNamePanel(_enemyData, PlayerCamp::kEnemy, enemySrc.rankId);
    // Follows the filling of the panels, so that the rank icons and streaks added there get this
    // layer too.
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    _playerData.SetActive(false);
    _enemyData.SetActive(false);

    using enum BattleEmotion::EmotionKind;
    // With the same skin on both sides, the player's leader alone gets the special greeting and
    // the enemy's keeps the usual one. `ListenToGreetings` makes the same choice for the voices,
    // so the two conditions must agree.
    const bool isMirror = mySrc.skinId == enemySrc.skinId;
    FillBubble(_playerTalk, BattleEmotion::GetMessage(mySrc.skinId, isMirror ? kSameHellow : kBattleStartHello));
    FillBubble(_enemyTalk, BattleEmotion::GetMessage(enemySrc.skinId, kBattleStartHello));
}

void Anim2DPreparation::ListenToGreetings(uint32_t mySkinId, uint32_t enemySkinId) {
    using enum LeaderVoiceDefine;
    const LeaderVoiceDefine myVoice = mySkinId == enemySkinId ? kBattleStartMirror : kBattleStart;
    // The ids and the voice are captured by copy because the actions run after this method has
    // returned.
    SetUserDataCallback("TalkPlayer", [=, this] { Greet(*this, kPlayerHalf, _playerTalk, mySkinId, myVoice); });
    SetUserDataCallback("TalkEnemy", [=, this] { Greet(*this, kEnemyHalf, _enemyTalk, enemySkinId, kBattleStart); });
}

// One line drives both steps: its first arrival shows the two panels, and the next hides them
// along with the talk bubbles, which stay hidden from then on.
void Anim2DPreparation::ToggleNames() {
    const bool wasShown = _playerData.GetActive();
    _playerData.SetActive(!wasShown);
    _enemyData.SetActive(!wasShown);
    if (!wasShown) return;
    _playerTalk.SetActive(false);
    _enemyTalk.SetActive(false);
}

void Anim2DPreparation::HideRanks() {
    // Against an NPC the ranks and streaks go; in other battles the line changes nothing.
    if (!BattleManager::Instance().IsNPC()) return;
    for (const SceneObject& panel : {_playerData, _enemyData}) {
        panel.GetChildren("RankGO").SetActive(false);
        panel.GetChildren("Victory").SetActive(false);
    }
}

}  // namespace veltrune
