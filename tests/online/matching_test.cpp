#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image_widgets.h"
#include "net/user_agent.h"
#include "online/matching/casual_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/game_activity.h"
#include "support/journey_test.h"
#include "support/relay_peer.h"

namespace veltrune {
namespace {

class MatchingTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
    }

    void EnterLobby(const char* button) {
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
        WaitScene("HomeScene");
        Tap(button);
        WaitScene("CasualBattleScene");
        WaitIdle();
    }

    /// Picks the first deck and starts matching with it.
    void StartMatching() {
        Tap("DeckMainDeckSelectTableCell0");
        Tap("StartButton");
        WaitObject("MatchingPopup");
        WaitIdle();
    }

    /// What the room would deliver to the scene's object.
    static void Deliver(std::string_view method, const Json& param = {}) {
        ASSERT_TRUE(SendMessage(*Object::FindInScene("SceneManager"), method, param));
    }

    static std::string CancelSprite() {
        return Find("MatchingPopup/Popup/CancelButton")->GetComponent<SpriteWidget>()->SpriteName();
    }

    static std::string OwnId() { return std::to_string(UserData::Instance().GetValue()->_ownId); }
};

TEST_F(MatchingTest, CancelsWhileWaitingAndMatchesAgain) {
    EnterLobby("CasualButton");
    Snap("lobby");
    StartMatching();
    Frames(30);
    Snap("waiting");
    Back();
    WaitGone("MatchingPopup");

    StartMatching();
    Tap("MatchingPopup/Popup/CancelButton");
    WaitGone("MatchingPopup");
    EXPECT_EQ(SceneBase::GetInstance()->GetSceneName(), "CasualBattleScene");

    // With the popup gone the back key leaves the lobby for the battle tab's top page.
    Back();
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("MultiButton"); }, "the battle tab's top page");
}

TEST_F(MatchingTest, APartnerFoundLocksTheCancelUntilThePartnerLeaves) {
    EnterLobby("CasualButton");
    StartMatching();

    // A client never matches with itself.
    Deliver("MatchingJoinCallback", {{"own_id", OwnId()}});
    EXPECT_EQ(CancelSprite(), "Button01");
    // Nor takes a message it cannot read.
    Deliver("MatchingJoinCallback", {{"own_id", "someone"}});
    EXPECT_EQ(CancelSprite(), "Button01");

    Deliver("MatchingJoinCallback", {{"own_id", "424242"}});
    EXPECT_EQ(CancelSprite(), "Button01Gray");
    EXPECT_FALSE(CasualBattleSceneManager::GetBackKeyEnable());
    Back();
    Frames(20);
    EXPECT_TRUE(Find("MatchingPopup"));

    const Ref<CasualBattleSceneManager> lobby =
        Object::FindInScene("SceneManager")->GetComponent<CasualBattleSceneManager>();
    lobby->MatchingOtherCancelCallback(424242);
    EXPECT_EQ(CancelSprite(), "Button01");
    EXPECT_TRUE(CasualBattleSceneManager::GetBackKeyEnable());
    Tap("MatchingPopup/Popup/CancelButton");
    WaitGone("MatchingPopup");
}

TEST_F(MatchingTest, TheGuestConfirmsTheMatchAndTheSwordsCross) {
    EnterLobby("CasualButton");
    StartMatching();
    // Another player comes to the room that this one waits in; the room then carries the last message.
    const server::Identity rival = Server().With([](server::Context& context) { return CreateVeteran(context); });
    WaitUntilInRealTime(
        [this] {
            return Server().With([](server::Context& context) {
                return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE state = 2").value_or(0);
            }) == 1;
        },
        "the room to be searchable");
    const Json matched =
        Server().Post("/battle/matching.php", {{"uuid", rival.uuid},
                                               {"kind", static_cast<int>(BattleKind::kCasual)},
                                               {"deck_no", 1},
                                               {"version", QvrPlayerSettings::GetApplicationVersion()}});
    ASSERT_EQ(matched["state"], 3);
    Deliver("MathingHostCallback");
    EXPECT_EQ(CancelSprite(), "Button01Gray");
    WaitUntilInRealTime(
        [] {
            return Find("MatchingPopup") == nullptr || Scenes::CurrentName() != "CasualBattleScene" ||
                   VersusManager::Instance().GetEnemyOwnId() != 0;
        },
        "the battle's data");
    Snap("matched");
    WaitScene("BattleScene");
    EXPECT_EQ(VersusManager::Instance().GetEnemyOwnId(), rival.ownId);
}

TEST_F(MatchingTest, TheCasualPopupShowsAStreakFromTwoWins) {
    for (const int streak : {1, 2}) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, UserData::Instance().GetValue()->_ownId};
            server::Player(call).Set(server::kUserVictory, static_cast<int>(BattleKind::kCasual),
                                     {{"win_cnt", streak}});
            return 0;
        });
        GoHome();
        EnterLobby("CasualButton");
        Tap("DeckMainDeckSelectTableCell0");
        WaitObject("CasualBattlePopup");
        WaitIdle();
        const Ref<Object> badge = Find("CasualBattlePopup/Popup/Frame/ConsecutiveVictory/ResultConsecutiveVictory");
        EXPECT_EQ(badge != nullptr, streak == 2);
        EXPECT_EQ(SceneObject(Find("LevelGauge/ClassLevelGauge")).GetLocalPosition().y, streak == 2 ? -20 : 0);
        if (streak == 2) Snap("streak");
    }
}

TEST_F(MatchingTest, TheRankedLobbyShowsTheRankAndLeadsBackToTheVersusPage) {
    EnterLobby("RankButton");
    EXPECT_EQ(Text("CasualBattleMainUI/Title/Label"), "ランクバトル");
    Tap("DeckMainDeckSelectTableCell0");
    WaitObject("RankBattlePopup");
    WaitIdle();
    EXPECT_TRUE(Find("RankBattlePopup/Popup/Frame/RankGauge")->Children().size() == 1);
    Snap("rank popup");
    Tap("RankBattlePopup/Popup/CloseButton");
    WaitGone("RankBattlePopup");

    Tap("CasualBattleMainUI/BackButton");
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("CasualButton"); }, "the versus page");
}

/// A link on which a request may stay unanswered for a while.
class SlowMatchingTest : public MatchingTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        Options().timeout = std::chrono::seconds(4);
        GoHome();
    }

    /// Starts matching while the server keeps the search's answer back, which it gives only on the retry. Frames go
    /// on meanwhile, as on a screen.
    void StartStalledMatching() {
        Server().Inject("/battle/matching.php", server::Fault::Stall());
        SetScreenPace(true);
        Tap("DeckMainDeckSelectTableCell0");
        Tap("StartButton");
        WaitUntilInRealTime([] { return Versus().Client() && GameActivity::IsWaitingForServer(); },
                            "the search on its way");
    }

    /// The player leaves the game for a moment, which gives up the matching: the loading mark keeps taps and the back
    /// key away while the search is on its way.
    void PauseAndReturn() {
        Runtime::SetPaused(true);
        Frames(1);
        Runtime::SetPaused(false);
        Frames(1);
    }

    /// The time-out, and the retry that brings the held answer.
    void RetryAfterTimeOut() {
        WaitUntilInRealTime([] { return CanTap("CommonButtonPopup/Popup/AddButton"); }, "the time-out");
        ExpectErrors("");
        Tap("CommonButtonPopup/Popup/AddButton");
        SetScreenPace(false);
    }

    static VersusManager& Versus() { return VersusManager::Instance(); }

    int64_t BattleState(const std::string& roomId) {
        return Server().With([&](server::Context& context) {
            return context.db.Value<int64_t>("SELECT state FROM versus_battle WHERE room_id = ?", roomId).value_or(0);
        });
    }

    /// The player's room as the server knows it.
    std::string RoomIdOnServer() {
        return Server().With([](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, DataManager::Instance().GetOwnId()};
            return server::Player(call).Get(server::kUserBattle).Text("room_id");
        });
    }
};

TEST_F(SlowMatchingTest, ALeaveWhileTheSearchIsOnItsWayJoinsNothingAndTheWaitingPlayerIsFoundLater) {
    // Another player waits in a room of its own.
    const server::Identity rival = Server().With([](server::Context& context) { return CreateVeteran(context); });
    RelayPeer rivalLink(rival);
    const Json made = Server().Post("/battle/matching.php", {{"uuid", rival.uuid},
                                                             {"kind", static_cast<int>(BattleKind::kCasual)},
                                                             {"deck_no", 1},
                                                             {"version", QvrPlayerSettings::GetApplicationVersion()}});
    ASSERT_EQ(made["state"], 1);
    const std::string roomId = TextAt(made, "room_id");
    ASSERT_FALSE(rivalLink.Await("lobby").is_null());
    rivalLink.Send({{"op", "create"}, {"room", roomId}, {"ttl", 180000}});
    ASSERT_FALSE(rivalLink.Await("created").is_null());
    Server().Post("/battle/state_update.php", {{"uuid", rival.uuid}});
    EnterLobby("CasualButton");

    // The player leaves while the server pairs it with the rival: it does not come, and the rival waits on.
    StartStalledMatching();
    PauseAndReturn();
    WaitGone("MatchingPopup");
    RetryAfterTimeOut();
    WaitIdle();
    EXPECT_EQ(RoomIdOnServer(), "");
    EXPECT_EQ(BattleState(roomId), 2) << "the rival's room is free again";
    EXPECT_TRUE(rivalLink.Await("entered", std::chrono::milliseconds(200)).is_null());

    // Again, and this time a new search starts before the first one's answer: only the new one counts.
    StartStalledMatching();
    PauseAndReturn();
    WaitGone("MatchingPopup");
    Tap("DeckMainDeckSelectTableCell0");
    Tap("StartButton");
    WaitUntilInRealTime(
        [] { return Versus().Client() && Versus().Client()->GetState() == OnlineMultiClient::State::kReady; },
        "the new search's lobby");
    RetryAfterTimeOut();
    std::vector<Json> calls;
    WaitUntilInRealTime(
        [&] {
            for (Json& call : rivalLink.Calls()) calls.push_back(std::move(call));
            return !calls.empty();
        },
        "the guest's greeting");
    EXPECT_EQ(rivalLink.Await("entered", std::chrono::milliseconds(100))["member"], DataManager::Instance().GetOwnId());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "MatchingJoinCallback");
    rivalLink.Call(4, "MathingHostCallback");
    WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle");
    EXPECT_EQ(Versus().GetEnemyOwnId(), rival.ownId);
    EXPECT_TRUE(rivalLink.Await("left", std::chrono::milliseconds(200)).is_null()) << "it stays in the room";
}

}  // namespace
}  // namespace veltrune
