#include <gtest/gtest.h>

#include "data/user/user_class.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/practice_scene_manager.h"
#include "support/battle_journey.h"
#include "support/picture_watch.h"

namespace veltrune {
namespace {

class PracticeTest : public BattleJourney {
protected:
    void WaitPage(const std::string& title) {
        WaitUntil([&] { return Text("PracticeSceneMainUI/Title") == title; }, title);
        WaitIdle();
    }
    void GoToDifficulties() {
        WaitScene("PracticeScene");
        Tap("DeckMainDeckSelectTableCell0");
        Tap("LumeButton");
        Tap("DecisionButton");
        WaitPage("難易度選択");
    }
};

TEST_F(PracticeTest, LeadsFromHomeThroughABattleAndItsResultBackHome) {
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    Tap("PracticeButton");
    GoToDifficulties();
    Tap("DifficultSelectCell1");
    EXPECT_EQ(Text("EnemyClassName"), "ルメヴァン　中級");
    Tap("StartButton");

    WaitScene("BattleScene");
    BattleBot(battle, 1).PlayToEnd();
    EXPECT_EQ(shorthands::Battle().GetDifficult(), SingleDifficult::kNormal);
    EXPECT_EQ(shorthands::Player(PlayerCamp::kEnemy).GetDeckClass(), CardClass::kLume);
    battle.FinishResult();
    Tap("ReturnButton");
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("PracticeButton"); }, "the single-player page");
}

TEST_F(PracticeTest, ABattleWaitingForTheMoveComesToRestAndGoesOnAtATouch) {
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    Tap("PracticeButton");
    GoToDifficulties();
    Tap("DifficultSelectCell0");
    Tap("StartButton");
    WaitScene("BattleScene");
    battle.Exchange();
    battle.WaitForMove();
    PictureWatch picture;
    Frames(static_cast<int>(Input::kRestAfterSeconds * Time::kFrameRate));
    picture.HasChanged();
    for (int frame = 0; frame < 2 * Time::kFrameRate; ++frame) {
        Frames(1);
        ASSERT_FALSE(picture.HasChanged()) << "frame " << frame << " of the rest";
    }
    // A touch sets it going again, and the battle goes on.
    battle.EndTurn();
    battle.WaitForMove();
    EXPECT_TRUE(picture.HasChanged());
}

TEST_F(PracticeTest, ABattleAcrossTheTurnOfTheDayIsSettledAndTheTitleComesAfterIt) {
    const auto soloBattles = [] {
        uint32_t battles = 0;
        for (const auto& row : UserClass::Instance().GetValueToList())
            battles += row->_singleWinCnt + row->_singleLoseCnt;
        return battles;
    };
    const uint32_t before = soloBattles();
    PracticeSceneManager::ReplaceScene();
    GoToDifficulties();
    Tap("DifficultSelectCell0");
    Tap("StartButton");
    WaitScene("BattleScene");
    Server().AdvanceClock(DateTime::kSecondsPerDay);
    BattleBot(battle, 1).PlayToEnd();
    battle.FinishResult();
    EXPECT_EQ(soloBattles(), before + 1);
    EXPECT_FALSE(Find("CommonButtonPopup"));

    Tap("ReturnButton");
    WaitText("日付が更新されました｡\nタイトルへ戻ります｡");
    ExpectErrors("access_check/conf.php failed with return code 6");
    Tap("Popup/CloseButton");
    WaitScene("TitleScene");
}

TEST_F(PracticeTest, GoesBackAPageAtATimeByButtonAndByKey) {
    PracticeSceneManager::ReplaceScene();
    GoToDifficulties();
    Tap("BackButton");
    WaitPage("対戦相手クラス選択");
    Back();
    // A second press while the page still closes must not go back twice.
    Back();
    WaitPage("デッキ選択");
    Back();
    WaitScene("HomeScene");
}

}  // namespace
}  // namespace veltrune
