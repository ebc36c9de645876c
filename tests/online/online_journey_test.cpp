#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "data/user/user_class.h"
#include "data/user/user_records.h"
#include "engine/scene/scenes.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "support/battle_driver.h"
#include "support/drive_process.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

/// The other player's way from the title to the home screen.
constexpr char kRivalToHome[] = R"(wait scene TitleScene
wait idle
tap TouchField
wait object OKButton
tap OKButton
wait scene HomeScene
wait idle
)";

/// The other player's start of an event battle.
constexpr char kRivalToEvent[] = R"(tap EventButton
wait scene EventScene
wait idle
tap ChallengeButton
tap "閉じる"
wait object DecisionButton
wait idle
tap DecisionButton
tap StartButton
)";

/// The other player's start of a ranked battle.
constexpr char kRivalToRanked[] = R"(tap MultiButton
wait object RankButton
wait idle
tap RankButton
wait scene CasualBattleScene
wait idle
tap DeckMainDeckSelectTableCell0
tap StartButton
)";

/// Once matched, the other player gives up at its first chance.
constexpr char kRivalGivesUp[] = R"(wait scene BattleScene
wait object AgreeButton
tap AgreeButton
wait idle
tap OptionButton
tap RetireButton
tap Retire/YesButton
wait object ResultRetireUI
)";

/// Two players, each with a client of their own: the test plays one by touch, and veltrune-drive the other.
class OnlineJourneyTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        UseDevice("rival");
        InstallVeteran();
        _rivalFolder = DataFolder();
        UseDevice("");
        GoHome();
    }

    void StartRival(const std::string& script) {
        const std::filesystem::path profile = _rivalFolder / "profile.json";
        Server().Profile().Save(profile.string());
        _rival = std::make_unique<DriveProcess>(_rivalFolder, profile, script);
    }

    /// The other client runs at its own pace, so this waits in time and not in frames. A failure shows what the
    /// other client said.
    void WaitFor(const std::function<bool()>& condition, std::string_view what, int seconds = 120) {
        const auto pace = [&condition] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return condition();
        };
        try {
            WaitUntil(pace, what, seconds * 1000);
        } catch (...) {
            ADD_FAILURE() << "The rival said:\n" << _rival->Output();
            throw;
        }
    }

    /// From the matching to the result of the rival's retirement.
    void WinAgainstTheRival() {
        WaitFor([] { return Scenes::CurrentName() == "BattleScene"; }, "the match");
        battle.Exchange();
        WaitFor(BattleDriver::IsOver, "the rival's retirement");
        battle.FinishResult();
        Snap("won");
    }

    void ExpectTheRivalDone() {
        WaitFor([&] { return !_rival->IsRunning(); }, "the rival's end");
        EXPECT_TRUE(_rival->Succeeded()) << _rival->Output();
    }

    /// The rival's row of a table, as the server keeps it.
    server::Row RivalRow(const server::PlayerTable& table, server::RowKey key) {
        const int64_t rival = VersusManager::Instance().GetEnemyOwnId();
        return Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}};
            return server::Player(call, rival).Get(table, key);
        });
    }

    std::filesystem::path _rivalFolder;
    std::unique_ptr<DriveProcess> _rival;
    BattleDriver battle{*this};
};

TEST_F(OnlineJourneyTest, TwoPlayersMeetInTheEventAndTheWinnerSeesTheReward) {
    StartRival(std::string(kRivalToHome) + kRivalToEvent + kRivalGivesUp);
    Tap("EventButton");
    WaitScene("EventScene");
    Tap("ChallengeButton");
    Tap("EventInfoPopup/Popup/CloseButton");
    WaitUntil([] { return CanTap("DecisionButton"); }, "the deck page");
    Tap("DecisionButton");
    Tap("DeckSelectEventBattlePopup/Popup/StartButton");
    WaitObject("MatchingPopup");
    Snap("waiting");

    WinAgainstTheRival();
    Tap("ReturnButton");
    WaitScene("EventScene");
    WaitObject("ItemSetConfirmPopup");
    WaitIdle();
    EXPECT_EQ(Text("ItemSetConfirmPopup/Popup/Label"), "以下の報酬を獲得しました。\n(報酬は直接配布されます)");
    Snap("reward");
    Tap("ItemSetConfirmPopup/Popup/CloseButton");
    EXPECT_EQ(Text("TotalWinLabel"), "01勝");
    ExpectTheRivalDone();
}

TEST_F(OnlineJourneyTest, ACancelledWaitJoinsNothingAndTheNextRankedMatchEndsWithOppositeResults) {
    const uint32_t pointsBefore = UserRank::Instance().GetValue()->_exp;
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
    WaitScene("HomeScene");
    Tap("RankButton");
    WaitScene("CasualBattleScene");
    WaitIdle();

    // The first wait is given up before anyone comes; the room it made must take no one.
    Tap("DeckMainDeckSelectTableCell0");
    Tap("StartButton");
    WaitObject("MatchingPopup");
    WaitIdle();
    Tap("MatchingPopup/Popup/CancelButton");
    WaitGone("MatchingPopup");

    StartRival(std::string(kRivalToHome) + kRivalToRanked + kRivalGivesUp);
    Tap("DeckMainDeckSelectTableCell0");
    Tap("StartButton");
    WaitObject("MatchingPopup");
    WinAgainstTheRival();
    EXPECT_GT(UserRank::Instance().GetValue()->_exp, pointsBefore);
    // Both played their first deck, of the first class.
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_multiWinCnt, 1);
    Tap("ReturnButton");
    WaitScene("HomeScene");
    // The rival's own report of its defeat may come after ours.
    ExpectTheRivalDone();
    EXPECT_EQ(RivalRow(server::kUserClass, 1).Int("multi_lose_cnt"), 1);
    EXPECT_EQ(RivalRow(server::kUserClass, 1).Int("multi_win_cnt"), 0);
}

}  // namespace
}  // namespace veltrune
