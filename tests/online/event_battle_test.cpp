/*
 * Plays one event battle between two clients on the same test server: the test taps through one,
 * and a separate process follows a script as the other. The fixture prepares the rival's data
 * folder first, then brings the test's own device to the home screen. Both sides enter matching,
 * the rival retires, and the test checks the reward popup and the win count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/scenes.h"
#include "support/battle_driver.h"
#include "support/drive_process.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

/// The other player's way from the title to an event battle, which it gives up at its first chance.
constexpr char kRivalScript[] = R"(wait scene TitleScene
wait idle
tap TouchField
wait object OKButton
tap OKButton
wait scene HomeScene
wait idle
tap EventButton
wait scene EventScene
wait idle
tap ChallengeButton
tap "閉じる"
wait object DecisionButton
wait idle
tap DecisionButton
tap StartButton
wait scene BattleScene
wait object AgreeButton
tap AgreeButton
wait idle
tap OptionButton
tap RetireButton
tap Retire/YesButton
wait object ResultRetireUI
)";

class EventBattleTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // The rival's folder has to be noted while its device is selected; switching back before
        // GoHome keeps the two players' data apart.
        UseDevice("rival");
        InstallVeteran();
        _rivalFolder = DataFolder();
        UseDevice("");
        GoHome();
    }

    /// The other client runs at its own pace, so this waits in time and not in frames.
    void WaitFor(const std::function<bool()>& condition, std::string_view what, int seconds = 60) {
        // Each try sleeps at least 1 ms, so 60 seconds become 60,000 tries and last a minute or
        // more.
        const auto pace = [&condition] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return condition();
        };
        WaitUntil(pace, what, seconds * 1000);
    }

    std::filesystem::path _rivalFolder;
    BattleDriver battle{*this};
};

TEST_F(EventBattleTest, TwoPlayersMeetInTheEventAndTheWinnerSeesTheReward) {
    const std::filesystem::path profile = _rivalFolder / "profile.json";
    // The rival's process is given this file's path, so it must be written before the process
    // starts.
    Server().Profile().Save(profile.string());
    // Recording starts here so that a failed match can list what both clients sent.
    Server().RecordRequests();
    DriveProcess rival(_rivalFolder, profile, kRivalScript);
    Tap("EventButton");
    WaitScene("EventScene");
    Tap("ChallengeButton");
    Tap("EventInfoPopup/Popup/CloseButton");
    WaitUntil([] { return CanTap("DecisionButton"); }, "the deck page");
    Tap("DecisionButton");
    Tap("DeckSelectEventBattlePopup/Popup/StartButton");
    WaitObject("MatchingPopup");
    Snap("waiting");

    try {
        WaitFor([] { return Scenes::CurrentName() == "BattleScene"; }, "the match", 180);
    } catch (...) {
        // Adds both sides' logs to the failure, then rethrows so that the test stops here.
        std::string paths;
        for (const auto& request : Server().Requests()) paths += request.path + " " + DumpJson(request.param) + "\n";
        ADD_FAILURE() << "The server heard:\n" << paths << "The rival said:\n" << rival.Output();
        throw;
    }
    battle.Exchange();
    try {
        WaitFor(BattleDriver::IsOver, "the rival's retirement");
    } catch (...) {
        ADD_FAILURE() << "The rival said:\n" << rival.Output();
        throw;
    }
    battle.FinishResult();
    Tap("ReturnButton");

    WaitScene("EventScene");
    WaitObject("ItemSetConfirmPopup");
    WaitIdle();
    EXPECT_EQ(Text("ItemSetConfirmPopup/Popup/Label"), "以下の報酬を獲得しました。\n(報酬は直接配布されます)");
    Snap("reward");
    Tap("ItemSetConfirmPopup/Popup/CloseButton");
    EXPECT_EQ(Text("TotalWinLabel"), "01勝");

    // The rival may still be finishing its script, so its success is read only after it has
    // exited.
    WaitFor([&] { return !rival.IsRunning(); }, "the rival's end");
    EXPECT_TRUE(rival.Succeeded()) << rival.Output();
}

}  // namespace
}  // namespace veltrune
