/*
 * Drives the result screen after a battle, from the opening cut-in to its last step, and checks
 * the texts, popups and gauges on the way. Begin signs in, sets up the battle and makes a fresh
 * parameter object; a test then fills in what the battle brought; Show creates the cut-in from it
 * and waits for the main screen. From there WaitFor follows the screen's state.
 */
#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/result/result_main_ui.h"
#include "data/master/rank_master.h"
#include "data/user/user_records.h"
#include "fx/cutin/anim2d_result.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

using enum BattleResult;
using State = ResultMainUI::State;

class ResultScreenTest : public SignedInTest {
protected:
    // It replaces _param, so a test has to call it before it sets fields of its own, and again for
    // each row of a table.
    void Begin(BattleKind kind, BattleResult result) {
        SignIn();
        BattleManager::Instance().Init(kind, PlayerCamp::kMy, PlayerCamp::kMy, BattleManager::EnemyType::kNPC, 1,
                                       SingleDifficult::kEasy);
        PlayerData::StaticInit();
        Object::Create("SceneManager")->AddComponent<PlayerData>();
        _param = std::make_shared<ResultCutinParam>();
        _param->resultState = result;
        _param->playerClass = CardClass::kSev;
        _param->prevClassLv = 1;
        _param->mySkinId = 100;
        _param->enemySkinId = 200;
    }

    // _param has to be complete by now, since the cut-in is created from it. _screen is set only
    // at the end, so WaitFor must not be called earlier.
    void Show() {
        _cutin = Anim2DResult::Create(_param);
        _cutin->SetReturnButtonCallback([] {});
        WaitObject("SerifFrame");
        Frames(15);
        Snap("serif");
        _screen = WaitObject("ResultMainUI")->GetComponent<ResultMainUI>();
    }

    void WaitFor(State state) {
        WaitUntil([&] { return _screen->GetState() == state; }, "a step of the result");
    }

    std::shared_ptr<ResultCutinParam> _param;
    Ref<Anim2DResult> _cutin;
    Ref<ResultMainUI> _screen;
};

TEST_F(ResultScreenTest, ShowsEveryGainBeforeItFreesTheButtons) {
    Begin(BattleKind::kStory, kWin);
    _param->addClassExp = 300;
    _param->rewardOver = {{"game_money", 120}};
    // The #n in a title is shown as a line break, as the text awaited further down has it.
    _param->questClear = {{{"title", "バトルで#n勝利する"}}, {{"title", "レベルを3にする"}}};
    _param->allChapterClear = true;
    Show();

    WaitFor(State::kLevelGauge);
    _cutin->Skip();
    Frames(4);
    Snap("level");
    // The class starts at level 1 and gains 300 experience, which leads to level 3 with 150 left
    // to the next. Skip brings the gauge to this end at once.
    EXPECT_EQ(Text("ClassLevelIcon"), "3");
    EXPECT_EQ(Text("ExpLabel"), "Next  150");
    WaitText("クレジット×120");
    Tap("CloseButton");
    WaitText("バトルで\n勝利する");
    Frames(30);
    Snap("quests");
    // The return button stays locked while the popup for the cleared chapters is open.
    EXPECT_FALSE(CanTap("ReturnButton"));
    Tap("AllChapterClearPopup/Popup/CloseButton");

    Tap("QuestButton");
    WaitText("クエストスロット03");
    Frames(30);
    Snap("daily");
    EXPECT_FALSE(Find("NormalFrame/Button"));
    Tap("CloseButton");
    Tap("ReturnButton");
}

TEST_F(ResultScreenTest, ASeasonMilestoneIsPresentedAndAStreakIsBadged) {
    Begin(BattleKind::kRank, kWin);
    _param->prevRankId = 1;
    _param->questClear = Json::array();
    // Seasons are renewed by the clock: the record is of the season on now.
    UserSeason::Instance().SetValue({{"0",
                                      {{"own_id", "1"},
                                       {"season_no", std::to_string(SeasonMaster::Instance().GetNowSeasonNo())},
                                       {"level", "1"},
                                       {"total_win_cnt", "1"},
                                       {"total_lose_cnt", "0"},
                                       {"total_draw_cnt", "0"}}}});
    // A streak of 12 has two digits, which is why the badge is looked for by its tens digit.
    UserVictory::Instance().SetValue(
        Json::parse(R"({"0": {"own_id": "1", "battle_kind": "2", "win_cnt": "12", "best_win_cnt": "12"}})"));
    Show();
    EXPECT_TRUE(Find("2Digit/Ten"));
    WaitText("シーズン累計勝利数\n1勝達成！");
    Tap("ResultRewardUI/CloseButton");
    WaitFor(State::kEnd);
}

TEST_F(ResultScreenTest, TheRankGaugeEndsOnTheNewRank) {
    struct Row {
        uint32_t rankId, expBefore, expAfter, wins, losses;
        BattleResult result;
        /// Is shown on the way, if any.
        const char* cutin;
        const char* label;
        const char* text;
    };
    // The gauges have different paths, so the label of a row also tells which of them must be
    // showing at the end.
    constexpr char kPoints[] = "ResultLowRankGauge/ExpLabel";
    constexpr char kShortSeries[] = "ResultPromotionGauge/Frame/WinCount";
    constexpr char kLongSeries[] = "ResultHighRankGauge/Frame/WinCount";
    // Point gauges show what is missing to the next rank: 250 with 150 left means 400. Rank 7 ends
    // at 1900, yet a loss down to 1460 shows 400 and not 440, so the gauge stops at 1500. Series
    // gauges show the wins still needed: 3 at the start, and 1 after one earlier win and this one.
    for (const Row& row : {Row{1, 150, 250, 0, 0, kWin, "RankUp", kPoints, "Next  150"},
                           {5, 1150, 1200, 0, 0, kWin, "PromotionHappen", kShortSeries, "3"},
                           {7, 1510, 1460, 0, 0, kLose, "", kPoints, "Next  400"},
                           {8, 1910, 1860, 0, 0, kLose, "RankDown", kPoints, "Next  40"},
                           {6, 1200, 1200, 1, 2, kWin, "", kShortSeries, "1"},
                           {6, 1200, 1500, 2, 0, kWin, "RankUp", kPoints, "Next  400"},
                           {9, 2300, 2200, 1, 2, kDraw, "PromotionFail", kPoints, "Next  100"},
                           {12, 3700, 4200, 2, 1, kWin, "RankUp", kLongSeries, "6"},
                           {13, 4200, 3700, 3, 4, kLose, "RankDown", kShortSeries, "3"}}) {
        SCOPED_TRACE(fmt::format("rank {} with {} wins", row.rankId, row.wins));
        Begin(BattleKind::kRank, row.result);
        _param->prevRankId = row.rankId;
        _param->prevRankExp = row.expBefore;
        _param->prevWinCount = row.wins;
        _param->prevLoseCount = row.losses;
        // The old points come from _param and the new ones from the user's record, and the gauge
        // runs from one to the other.
        UserRank::Instance().GetValue()->_exp = row.expAfter;
        Show();
        WaitUntil([&] { return _screen->GetState() != State::kNone; }, "the first step");
        Frames(20);
        Snap("rank");
        // An empty name means that no cut-in is expected, and the wait is skipped.
        if (*row.cutin) WaitObject(row.cutin);
        WaitFor(State::kEnd);
        EXPECT_EQ(Text(row.label), row.text);
        Frames(2);
        Snap("ranked");
    }
}

}  // namespace
}  // namespace veltrune
