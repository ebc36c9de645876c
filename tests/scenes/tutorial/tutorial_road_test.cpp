#include "data/master/tutorial_master.h"
#include "data/user/user_data.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/journey_test.h"
#include "support/tutorial_journey.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TutorialRoadTest : public JourneyTest {
protected:
    TutorialRoadTest() { Server().RecordRequests(); }

    /// The steps that the client has reported as finished, in order.
    std::vector<int> ReportedSteps() {
        std::vector<int> steps;
        for (const auto& request : Server().Requests()) {
            if (request.path == "/tutorial/set_progress.php") steps.push_back(request.param.value("end_progress", -1));
        }
        return steps;
    }

    /// The names of what the navigator holds up.
    static std::vector<std::string> Lifted() {
        std::vector<std::string> names;
        if (const auto panel = Find("Navigation/PickupPanel")) {
            for (const Ref<Object>& child : panel->Children()) names.push_back(child->Name());
        }
        return names;
    }

    TutorialJourney _tutorial{*this};
};

TEST_F(TutorialRoadTest, ANewInstallIsTaughtFromItsNameToTheHomeScreen) {
    Start();
    _tutorial.SetLessonPlayer([this] { _tutorial.PlayLesson(); });
    _tutorial.EnterName("ミラ");
    _tutorial.GoOnToHomeGuide();

    std::map<int, std::vector<std::string>> lifted;
    Vec2 friendButton{0};
    Vec2 shopTab{0};
    Vec2 multiButton{0};
    int tapsBetweenLines = 0;
    const auto tapUnderThePause = [&](int linesShown) {
        // While she is away between two lines, a tap meant for the next one presses nothing below.
        if (linesShown != 11 || tapsBetweenLines == 3) return;
        ++tapsBetweenLines;
        TapAt(multiButton);
    };
    const auto onLine = [&](int line, const std::string&) {
        lifted[line] = Lifted();
        EXPECT_FALSE(Find("TutorialDescriptionPopup")) << line;
        // What she holds up stays where it was.
        if (line == 1) {
            friendButton = PointOf(*Find("TopUI/FriendButton"));
            shopTab = PointOf(*Find("Footer/Base/Shop"));
            multiButton = PointOf(*Find("TopUI/MultiButton"));
        }
        if (line == 2) EXPECT_EQ(PointOf(*Find("PickupPanel/FriendButton")), friendButton);
        // Nor can it be pressed.
        if (line == 3) {
            TapAt(friendButton);
            WaitIdle();
            EXPECT_FALSE(Find("FriendPopup"));
        }
        if (line == 12) EXPECT_EQ(PointOf(*Find("PickupPanel/FooterShop")), shopTab);
        // A reply that comes while she holds a tab up still marks it.
        if (line == 13) {
            HomeSceneMainUIManager::SetPrivateBattleInviteIcon(true);
            EXPECT_TRUE(Find("PickupPanel/FooterBattle/InviteIcon"));
            HomeSceneMainUIManager::SetPrivateBattleInviteIcon(false);
        }
        if (line == 2 || line == 9 || line == 12) Snap(fmt::format("guide{}", line));
        // The back key never leaves the guide.
        if (line == 5) {
            Back();
            WaitText("このページではバックキーは使用できません。");
            EXPECT_EQ(Scenes::CurrentName(), "TutorialHomeScene");
        }
    };
    const std::vector<std::string> lines = _tutorial.FollowHomeGuide(onLine, tapUnderThePause);
    EXPECT_GT(tapsBetweenLines, 0);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "最後にバトルメニューの説明を\n軽くしておくわね");
    EXPECT_EQ(lines.back(), "ヴェルトルーンの世界を\n思う存分楽しんでいってね！");
    EXPECT_THAT(lifted[2], ElementsAre("FriendButton", "InfoButton", "PresentButton", "QuestButton"));
    EXPECT_THAT(lifted[3], ElementsAre("FriendButton"));
    EXPECT_THAT(lifted[13], ElementsAre("FooterBattle"));
    EXPECT_THAT(lifted[18], ElementsAre("FooterOthers"));
    EXPECT_THAT(lifted[19], IsEmpty());

    WaitScene("HomeScene");
    EXPECT_TRUE(TutorialManager::Instance().IsAllCleard());
    EXPECT_EQ(UserData::Instance().GetValue()->_name, "ミラ");
    EXPECT_THAT(ReportedSteps(), ElementsAre(10, 15, 20, 30, 40, 50, 55, 60));
}

TEST_F(TutorialRoadTest, SkippedStepsAreReportedOnceAndALessonLeftHalfwayStartsAgain) {
    Start();
    _tutorial.EnterName("ミラ");
    WaitUntil([] { return Scenes::CurrentName() == "ScenarioScene" || CanTap(TutorialJourney::kDownload); },
              "the first step");
    if (CanTap(TutorialJourney::kDownload)) Tap(TutorialJourney::kDownload);
    // The opening story has no skip scenario: its skip ends the step.
    _tutorial.SkipScenario();
    // The first lesson's has one, which cannot be skipped in turn.
    _tutorial.SkipScenario();
    const Ref<SceneBase> skipScenario = _tutorial.WaitNewScenario();
    EXPECT_TRUE(TutorialManager::Instance().IsSkipScenario());
    EXPECT_FALSE(CanTap("MainUI/SkipButton"));
    _tutorial.ReadScenario(skipScenario);
    _tutorial.SkipLesson();
    // The end scenario of the first lesson, and the start of the second.
    _tutorial.ReadScenario();
    _tutorial.ReadScenario();
    EXPECT_THAT(ReportedSteps(), ElementsAre(10, 15, 20, 30));

    // Leave the game in the second lesson, and come back: the lesson starts again, and no battle is resumed.
    WaitScene("TutorialBattleScene");
    Frames(90);
    ASSERT_EQ(TutorialManager::Instance().GetNowProgress(), TutorialProgress::kBattleSecond);
    Start("TitleScene");
    WaitScene("TitleScene");
    Tap("TouchField");
    WaitScene("ScenarioScene");
    EXPECT_FALSE(Find("BattleRestartCheckPopup"));
    EXPECT_EQ(TutorialManager::Instance().GetNowProgress(), TutorialProgress::kBattleSecond);
    _tutorial.ReadScenario();
    WaitScene("TutorialBattleScene");
    EXPECT_THAT(ReportedSteps(), ElementsAre(10, 15, 20, 30));
}

TEST_F(TutorialRoadTest, ALessonReplayedFromHomeTouchesNoProgress) {
    GoHome();
    Tap("SingleButton");
    Tap("SingleUI/TutorialButton");
    Tap("TutorialUI/Ch2Button");
    _tutorial.ReadScenario();
    EXPECT_EQ(TutorialManager::Instance().GetNowProgress(), TutorialProgress::kBattleSecond);
    _tutorial.SkipLesson();
    WaitScene("HomeScene");
    WaitObject("TutorialUI/Ch1Button");
    EXPECT_TRUE(TutorialManager::Instance().IsAllCleard());
    EXPECT_THAT(ReportedSteps(), IsEmpty());
    for (const auto& request : Server().Requests()) EXPECT_NE(request.path, "/tutorial/check_progress.php");
}

TEST_F(TutorialRoadTest, AStepWithoutItsScenarioRowSaysSoAndGoesBackToTheTitle) {
    GoHome();
    TutorialScenarioMaster::Instance().DelValue(static_cast<uint32_t>(TutorialProgress::kStoryFirst));
    TutorialManager::Instance().SetNowProgress(TutorialProgress::kStoryFirst);
    TutorialManager::Instance().GotoTutorialReplaceScene();
    ExpectErrors("tutorial_scenario_master has no row");
    WaitText("チュートリアルのデータを読み込めませんでした。");
    Tap("CommonPopup/Popup/CloseButton");
    WaitScene("TitleScene");
}

}  // namespace
}  // namespace veltrune
