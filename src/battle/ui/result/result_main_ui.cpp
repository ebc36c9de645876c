/*
 * Builds the result screen's gauges, rewards and badge up front, then plays them as a chain of
 * steps. `NextState` moves through `State` in its declared order, and `StartStep` either shows
 * something or says there is nothing to show, in which case the chain goes straight on. Whatever a
 * step shows must call `NextState` when it is done, or the chain stops there. `PlayEffect` sets it
 * off, and the buttons, disabled as they are added, come alive in `FuncEnd`.
 */
#include "battle/ui/result/result_main_ui.h"

#include "battle/model/battle_manager.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/result/result_level_gauge.h"
#include "battle/ui/result/result_low_rank_gauge.h"
#include "battle/ui/result/result_quests.h"
#include "battle/ui/result/result_rank_promotion.h"
#include "battle/ui/result/result_series_gauge.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/rank_master.h"
#include "data/master/story_master.h"
#include "data/user/user_records.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "fx/cutin/result_cutins.h"
#include "online/matching/casual_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "scenes/cards/reward/items_excess_popup.h"
#include "scenes/story/chapter_clear_popups.h"
#include "scenes/story/practice_scene_manager.h"
#include "scenes/story/story_scene_manager.h"

namespace veltrune {
namespace {

// The level gauge has one height when it stands alone and another when it shares the screen with a
// rank gauge.
constexpr float kLoneLevelGaugeY = -200;
constexpr float kRankedLevelGaugeY = -120;
constexpr float kRankGaugeY = -330;
// A single win is not shown as a streak.
constexpr uint32_t kShortestStreak = 2;

// Event battles keep their streak with the event, while casual and ranked ones keep it under the
// number of the battle kind. Other kinds, and a player with no record yet, count as 0, which hides
// the badge.
uint32_t WinStreak(BattleKind kind) {
    if (kind == BattleKind::kEvent) {
        const auto event = UserEvent::Instance().TryGetValue(BattleManager::Instance().GetEventId());
        return event ? event->_streakWinCnt : 0;
    }
    if (kind != BattleKind::kCasual && kind != BattleKind::kRank) return 0;
    const auto victory = UserVictory::Instance().TryGetValue(static_cast<uint32_t>(kind));
    return victory ? victory->_winCnt : 0;
}

}  // namespace

Ref<ResultMainUI> ResultMainUI::Create(std::shared_ptr<const InitParam> initParam) {
    if (const Ref<PlayerData> player = PlayerData::GetPlayerData(PlayerCamp::kMy)) player->DestroyHand();
    const auto screen = WidgetManager::CreateTemplate<ResultMainUI>("UI/Scenes/BattleScene/ResultMainUI");
    screen->Init(std::move(initParam));
    return screen;
}

void ResultMainUI::Init(std::shared_ptr<const InitParam> initParam) {
    _initParam = std::move(initParam);
    _battleKind = BattleManager::Instance().GetBattleKind();
    // A friend battle leaves the gauges, the rewards and the badge unset. The steps rely on this:
    // a null gauge or an empty reward means that there is nothing to show.
    if (_battleKind == BattleKind::kFriend) return;

    const InitParam& param = *_initParam;
    // The rank decides the layout and the kind of reward, not `_battleKind`. A season reward and a
    // chapter reward share the same two fields, so just one of them is looked up.
    const bool isRanked = param.prevRankId != 0;
    _levelGauge = ResultLevelGauge::Create(param.playerClass, param.prevClassLv, param.prevClassExp, param.addClassExp);
    Place(*_levelGauge, isRanked ? kRankedLevelGaugeY : kLoneLevelGaugeY);
    if (isRanked) {
        CreateRankWidgets();
        FindSeasonReward();
    } else {
        FindChapterReward();
    }
    CreateVictoryBadge();
}

// A rank with a promotion series gets two widgets, one for each of two steps: the promotion scene
// and the series gauge. Other ranks get the points gauge alone, and the promotion step is passed
// over because `_rankPromotion` stays null.
void ResultMainUI::CreateRankWidgets() {
    const InitParam& param = *_initParam;
    if (RankMaster::Instance().GetValueFromPrimaryKey(param.prevRankId)->IsPromotionBattle()) {
        const PromotionSeries series{param.prevRankId, static_cast<int>(param.prevWinCount),
                                     static_cast<int>(param.prevLoseCount), param.resultState};
        _rankPromotion = ResultRankPromotion::Create(series);
        _rankPromotion->SetParent(GetObject());
        _rankPromotion->SetPlayEndCallback(Bind(&ResultMainUI::NextState));
        _rankGauge = ResultSeriesGauge::Create(series);
    } else {
        // `UserRank` must already hold the points after the battle. Going from 1200 to 1170 gives
        // -30; the casts keep the loss from wrapping round as an unsigned number.
        const int gain = static_cast<int>(UserRank::Instance().GetValue()->_exp) - static_cast<int>(param.prevRankExp);
        _rankGauge = ResultLowRankGauge::Create(param.prevRankId, param.prevRankExp, gain);
    }
    Place(*_rankGauge, kRankGaugeY);
}

// The parent is set first, as the position is relative to it. The callback is what carries the
// chain on once the gauge has finished.
void ResultMainUI::Place(ResultGauge& gauge, float y) {
    gauge.SetParent(GetObject());
    gauge.SetLocalPosition(0, y, 0);
    gauge.SetPlayEndCallback(Bind(&ResultMainUI::NextState));
}

void ResultMainUI::FindSeasonReward() {
    if (_initParam->resultState != BattleResult::kWin) return;
    const auto season = UserSeason::Instance().GetNowSeasonData();
    const auto milestone =
        SeasonRewardMaster::Instance().TryGetValue(SeasonMaster::Instance().GetNowSeasonNo(), season->_level);
    // The count must match exactly, so that the reward is shown once: a milestone of 10 wins
    // appears after the tenth win, and not after the ninth or the eleventh. The season's count
    // must therefore include this battle.
    if (!milestone || milestone->_totalWinCnt != season->_totalWinCnt) return;
    _recieveReward = milestone->_reward;
    _recieveRewardTitle = fmt::format("シーズン累計勝利数\n{}勝達成！", milestone->_totalWinCnt);
}

void ResultMainUI::FindChapterReward() {
    const auto chapter = ChapterMaster::Instance().TryGetValue(_initParam->clearChapterId);
    // With no chapter cleared the reward stays empty, and `FuncReceiveReward` passes its step
    // over.
    if (!chapter) return;
    _recieveReward = chapter->_clearReward;
    _recieveRewardTitle = chapter->_name + "クリア！";
}

void ResultMainUI::CreateVictoryBadge() {
    const uint32_t streak = WinStreak(_battleKind);
    if (streak < kShortestStreak) return;
    _victory = ResultConsecutiveVictory::Create(streak);
    _victory->SetParent(GetObject());
}

// The steps

void ResultMainUI::PlayEffect() {
    // A second call while the steps run, or after them, would otherwise skip a step.
    if (_nowState == State::kNone) NextState();
}

// Leaves the present step and starts the next one that has something to show. After a ranked
// battle without a series, the end of the level gauge leads to `kRankPromotion`, which shows
// nothing, and the nested call goes on to `kRankGauge`. The nesting ends at the latest at `kEnd`,
// where `StartStep` returns true.
void ResultMainUI::NextState() {
    // Callbacks that arrive after the last step are ignored, so `FuncEnd` runs once.
    if (_nowState == State::kEnd) return;
    // The promotion scene is removed on leaving its step, before the rank gauge plays.
    if (_nowState == State::kRankPromotion) EndRankPromotion();
    // The state changes before the step starts, because `StartStep` chooses by it, and so would a
    // `NextState` called from within the step.
    _nowState = EnumExtensions::GetEnumNext(_nowState, State::kEnd);
    if (!StartStep()) NextState();
}

bool ResultMainUI::StartStep() {
    // A friend battle has no gauges, and shows its quests in their place.
    const bool isFriend = _battleKind == BattleKind::kFriend;
    switch (_nowState) {
        case State::kLevelGauge: return isFriend ? FuncQuestClear() : FuncLevelGauge();
        case State::kRankPromotion: return FuncRankPromotion();
        case State::kRankGauge: return FuncRankGauge();
        case State::kReceiveReward: return FuncReceiveReward();
        case State::kItemExcess: return FuncItemExcess();
        // A friend battle has had its quests in the first step, so they are refused here.
        case State::kQuestClear: return !isFriend && FuncQuestClear();
        case State::kAllChapterClear: return FuncAllChapterClear();
        case State::kEnd: FuncEnd(); return true;
        default: return false;
    }
}

// Hurrying does not change the state; the chain still moves on through the widget's own callback.
// The steps that open popups, and the quest frames, ignore the call.
void ResultMainUI::Skip() {
    switch (_nowState) {
        case State::kLevelGauge: return SkipLevelGauge();
        case State::kRankPromotion: return SkipRankPromotion();
        case State::kRankGauge: return SkipRankGauge();
        case State::kReceiveReward: return SkipReceiveReward();
        default: return;
    }
}

bool ResultMainUI::FuncLevelGauge() {
    if (!_levelGauge) return false;
    _levelGauge->Play();
    return true;
}

bool ResultMainUI::FuncRankPromotion() {
    if (!_rankPromotion) return false;
    _rankPromotion->Play();
    return true;
}

void ResultMainUI::EndRankPromotion() {
    if (_rankPromotion) _rankPromotion->DestroySceneObject();
}

bool ResultMainUI::FuncRankGauge() {
    if (!_rankGauge) return false;
    _rankGauge->Play();
    return true;
}

void ResultMainUI::SkipLevelGauge() {
    // Null in a friend battle, whose first step shows quests instead.
    if (_levelGauge) _levelGauge->Skip();
}

void ResultMainUI::SkipRankPromotion() {
    if (_rankPromotion) _rankPromotion->Skip();
}

// Only the points gauge can be hurried; a series gauge has no fill to cut short.
void ResultMainUI::SkipRankGauge() {
    if (_rankGauge) _rankGauge->Skip();
}

void ResultMainUI::SkipReceiveReward() {
    if (_ssReward) _ssReward->Skip();
}

bool ResultMainUI::FuncReceiveReward() {
    if (_recieveReward.empty()) return false;
    _ssReward = Anim2DReward::Create(_recieveRewardTitle, _recieveReward);
    // This step waits for the close button: the callback ends the animation first, and then starts
    // the next step.
    _ssReward->SetCloseButtonCallback(Bind([this] {
        _ssReward->End();
        NextState();
    }));
    return true;
}

bool ResultMainUI::FuncItemExcess() {
    if (_initParam->rewardOver.is_null()) return false;
    ItemsExcessPopup::Create(_initParam->rewardOver, Bind(&ResultMainUI::NextState), false);
    return true;
}

bool ResultMainUI::FuncQuestClear() {
    // `ResultQuestClear` calls back when a frame has left. With no quest there would be no frame,
    // and the chain would never go on.
    if (_initParam->questClear.empty()) return false;
    // The callback comes with the first frame that leaves, so the next step can start while other
    // frames are still sliding out.
    ResultQuestClear::Create(_initParam->questClear)->SetPlayEndCallback(Bind(&ResultMainUI::NextState));
    return true;
}

bool ResultMainUI::FuncAllChapterClear() {
    const InitParam& param = *_initParam;
    // The flag alone is not enough: the popup also needs a win in a story battle.
    if (param.resultState != BattleResult::kWin || _battleKind != BattleKind::kStory || !param.allChapterClear)
        return false;
    const auto story = StoryMaster::Instance().GetStoryMasterFromClass(param.playerClass);
    // If the class has no story row, the title is just the word for a story.
    AllChapterClearPopup::Create((story ? story->_name : "") + "ストーリー")
        ->SetCloseEndCallback(Bind(&ResultMainUI::NextState));
    return true;
}

void ResultMainUI::FuncEnd() {
    // A friend battle leaves the screen by itself, so its buttons are never enabled.
    if (_battleKind == BattleKind::kFriend) return VersusManager::Instance().ReturnToPrivateBattleRoom();
    SetButtonEnabled(true);
}

// The buttons

void ResultMainUI::ReturnButtonSetting(Action returnButtonCallback) {
    ChooseRow("ButtonList1");
    AddButton("ButtonList1/DeckButton", Bind(&ResultMainUI::DeckButtonCallback));
    AddButton("ButtonList1/ReturnButton", std::move(returnButtonCallback), SoundEffectDefine::kNegativeTouch);
}

void ResultMainUI::NextButtonSetting(const std::string& nextButtonName, Action nextButtonCallback) {
    ChooseRow("ButtonList2");
    ReplaceTextString("ButtonList2/NextButton/Label", nextButtonName);
    AddButton("ButtonList2/NextButton", std::move(nextButtonCallback));
}

void ResultMainUI::NoDeckReturnButtonSetting(Action returnButtonCallback) {
    ChooseRow("ButtonList3");
    AddButton("ButtonList3/ReturnButton", std::move(returnButtonCallback), SoundEffectDefine::kNegativeTouch);
}

// With no buttons added, only the hiding is left to do.
void ResultMainUI::NoButtonSetting() { SetActive(false); }

// Shows the row within the hidden screen, so that both appear together later. Rows chosen earlier
// are not hidden again and their buttons stay in `_buttonList`, so choose one row per screen.
void ResultMainUI::ChooseRow(const std::string& row) {
    GetChildren(row).SetActive(true);
    AddButton(row + "/QuestButton", Bind(&ResultMainUI::QuestButtonCallback));
    SetActive(false);
}

void ResultMainUI::AddButton(const std::string& path, Action action, SoundEffectDefine sound) {
    _buttonList.push_back(SetButtonMotionAndCallback(path, std::move(action), sound));
    // This disables the whole list, not just the new button, so buttons have to be added before
    // the last step enables them.
    SetButtonEnabled(false);
}

void ResultMainUI::SetButtonEnabled(bool enabled) {
    for (const Ref<ButtonMotion>& button : _buttonList) button->SetEnabled(enabled);
}

void ResultMainUI::QuestButtonCallback() { ResultDailyQuestPopup::Create(); }

// Leads back to the scene that belongs to the battle kind. Casual and ranked battles share one
// scene, which is told the kind.
void ResultMainUI::DeckButtonCallback() {
    switch (_battleKind) {
        case BattleKind::kCasual:
        case BattleKind::kRank: return CasualBattleSceneManager::ReplaceScene(_battleKind);
        case BattleKind::kFriend: return VersusManager::Instance().ReturnToPrivateBattleRoom();
        case BattleKind::kStory: return StorySceneManager::ReplaceScene();
        case BattleKind::kPractice: return PracticeSceneManager::ReplaceScene();
        default: return;
    }
}

VELTRUNE_COMPONENT(ResultMainUI);

}  // namespace veltrune
