/*
 * Puts one real client against the test server and speaks for the second player over a raw relay
 * connection, so that what the client sends into a room can be read call by call. SetUp opens the
 * client's room, matches a new player into it over HTTP and lets that player's peer join; each
 * step uses what the one before it gave. The tests then drive VersusManager or the peer and check
 * the payloads and the calls kept for a late joiner, the retries against a halted server, and the
 * log lines made from the other player's text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/time.h"
#include "net/http_manager.h"
#include "net/user_agent.h"
#include "online/versus_manager.h"
#include "server/player/starting_state.h"
#include "support/journey_test.h"
#include "support/relay_peer.h"

namespace veltrune {
namespace {

using namespace std::chrono_literals;

/// This client waits in a room of the random matching, and another player, spoken for by the test, comes into it.
class RoomMessagesTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
        Versus().RandomMatchingRequest(BattleKind::kCasual, 1, "SceneManager", "MatchingJoinCallback",
                                       "MathingHostCallback", "MatchingSuccessCallback");
        // The row in state 2 shows that the server lists the room, and the idle HttpManager that
        // the client has no request left running. The rival is matched only after both.
        WaitUntilInRealTime([this] { return SearchableRooms() == 1 && !HttpManager::Instance().IsProc(); },
                            "the room to be searchable");
        _rival = Server().With([](server::Context& context) { return server::CreateVeteran(context); });
        const Json matched = Match(_rival);
        // A fatal failure in SetUp keeps the test body from running, so the tests use _roomId and
        // _peer without checking them.
        ASSERT_EQ(matched["state"], 3);
        _roomId = TextAt(matched, "room_id");
        _peer.emplace(_rival);
        ASSERT_FALSE(_peer->Await("lobby").is_null());
        // The join waits for the lobby greeting, and SetUp returns only after "joined", so the
        // peer is in the room before a test sends its first call.
        _peer->Send({{"op", "join"}, {"room", _roomId}});
        ASSERT_FALSE(_peer->Await("joined").is_null());
    }

    static VersusManager& Versus() { return VersusManager::Instance(); }

    int64_t SearchableRooms() {
        return Server().With([](server::Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE state = 2").value_or(0);
        });
    }

    // Asks for a match as the second player's device would, with the battle kind this client's
    // room was opened for, so that the two can meet.
    Json Match(const server::Identity& player) {
        return Server().Post("/battle/matching.php", {{"uuid", player.uuid},
                                                      {"kind", static_cast<int>(BattleKind::kCasual)},
                                                      {"deck_no", 1},
                                                      {"version", QvrPlayerSettings::GetApplicationVersion()}});
    }

    /// The calls that reach a member, as (method, payload), once `count` of them have come.
    static std::vector<std::pair<std::string, Json>> Received(RelayPeer& peer, size_t count) {
        std::vector<std::pair<std::string, Json>> calls;
        for (const Json& call : peer.AwaitCalls(count)) {
            EXPECT_EQ(call["object"], "SceneManager");
            EXPECT_EQ(call["sender"], DataManager::Instance().GetOwnId()) << "the room vouches for the sender";
            // The param is JSON held in a string and is parsed a second time here. A call without
            // one is recorded with a null Json, which is not equal to an empty object.
            calls.emplace_back(call["method"], call.contains("param") ? *ParseJson(TextAt(call, "param")) : Json());
        }
        return calls;
    }

    server::Identity _rival;
    std::string _roomId;
    std::optional<RelayPeer> _peer;
};

TEST_F(RoomMessagesTest, BattleMessagesCarryTheirKeysCountAndMirroredSlots) {
    const uint32_t me = DataManager::Instance().GetOwnId();
    // Takes the first support card with a choice from the card master, so the test depends on no
    // fixed id; 0 means none was found.
    const uint32_t selecting = [] {
        for (const auto& card : CardMaster::Instance().GetValueToList()) {
            if (card->IsSupport() && card->IsSelectCard()) return card->_cardId;
        }
        return 0u;
    }();
    ASSERT_NE(selecting, 0u) << "the card set has a support card with a choice";
    Versus().SetEnemyOwnId(_rival.ownId);
    // The expected counts below start at 1, so whatever the counter held before must go.
    Versus().ResetSendMethodCnt();

    // Fourteen sends make twelve calls, since each support event goes out together with the choice
    // that follows it. Board slots reach the other side eight away from where they were given: 3
    // arrives as 11, 7 as 15 and 12 as 4. Negative slots arrive as -1, whether given as -5 or -1.
    Versus().SendPreparationHandChange({}, me, "state");
    Versus().SendAttackEvent(-5, 3);
    Versus().SendSummonEvent(1, 100, 12, 0, 7);
    Versus().SendSupportEvent(2, selecting, -1, false);
    Versus().SendSelectSupportEvent(1);
    Versus().SendSupportEvent(2, selecting, -1, true);
    Versus().SendSelectSupportEvent(0);
    Versus().SendTalk("よろしく", 2, 3);
    Versus().SendHandOperation(4, 100);
    Versus().BattleRetire(me);
    Versus().SendTurnEnd(false);
    Versus().SendTurnEnd(true);
    Versus().SendTurnAbort();
    Versus().SendRestart();

    const auto calls = Received(*_peer, 12);
    ASSERT_EQ(calls.size(), 12u);
    const Json common{{"sender_id", me}, {"turn_cnt", 0}};
    // Adds the number that a counted call carries. Attack and summon take 1 and 2, the two
    // supports with their choices 3 to 6, the turn ends 7 and 8, and the abort 9. Talk, hand
    // operation, retire and restart carry no number and leave the counter alone.
    const auto counted = [&](int count) {
        Json keys = common;
        keys["send_method_cnt"] = count;
        return keys;
    };
    // Takes the keys by value, so the shared common object stays unchanged from one row to the
    // next.
    const auto with = [](Json keys, const Json& more) {
        keys.update(more);
        return keys;
    };
    const std::pair<std::string, Json> expected[] = {
        {"RecieveSendPreparationHandChange", {{"indexList", ""}, {"senderOwnId", me}, {"randomState", "state"}}},
        {"RecieveSendAttackEvent", with({{"character_field_index", -1}, {"target_field_index", 11}}, counted(1))},
        {"RecieveSendSummonEvent", with({{"hand_index", 1},
                                         {"card_id", 100},
                                         {"field_index", 4},
                                         {"selected_index", 0},
                                         {"selected_field_index", 15},
                                         {"trick_support_id", 0}},
                                        counted(2))},
        // A choice takes two numbers, of which only the second is sent.
        {"RecieveSendSupportEvent",
         with({{"hand_index", 2}, {"card_id", selecting}, {"field_index", -1}, {"selected_index", 1}}, counted(4))},
        {"RecieveSendSupportEvent",
         with({{"hand_index", 2}, {"card_id", selecting}, {"field_index", -1}, {"selected_index", 0}}, counted(6))},
        {"RecieveSendTalk", with({{"message", "よろしく"}, {"expression", "2"}, {"emotKind", "3"}}, common)},
        {"RecieveSendHandOperation", with({{"handIndex", 4}, {"cardId", 100}}, common)},
        {"RecieveBattleRetire", common},
        {"RecieveSendTurnEnd", counted(7)},
        {"RecieveSendTurnEnd", with(counted(8), {{"timeup", 1}})},
        {"RecieveSendTurnAbort", with(counted(9), {{"turn_player", _rival.ownId}})},
        {"ReceiveRestart", common},
    };
    // Whole payloads are compared, so a key too many fails as surely as one missing: timeup, for
    // instance, may appear only in the second turn end.
    for (size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(calls[index].first, expected[index].first) << index;
        EXPECT_EQ(calls[index].second, expected[index].second) << calls[index].first;
    }

    // A watcher sends nothing, though its counter moves.
    Versus().MakeWathcerData(_rival.ownId);
    // The attack moves the counter from 9 to 10; the talk is uncounted for a watcher too.
    Versus().SendAttackEvent(0, 8);
    Versus().SendTalk("x", 0, 0);
    EXPECT_EQ(Versus().GetSendMethodCnt(), 10);
    Versus().MakeWathcerData(0);
    // This call doubles as proof of the silence before it: had the watcher's attack or talk gone
    // out, it would be the next call the peer reads.
    Versus().SendEndHandOperation();
    const auto after = Received(*_peer, 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].first, "RecieveSendEndHandOperation");

    // Only what changes the battle stays in the room for those who come later.
    RelayPeer late(_rival);
    ASSERT_FALSE(late.Await("lobby").is_null());
    late.Send({{"op", "join"}, {"room", _roomId}});
    ASSERT_FALSE(late.Await("joined").is_null());
    std::vector<std::string> kept;
    // The room has passed on thirteen calls by now. The hand operation, its end and the restart
    // are not replayed, which leaves ten, in the order they were sent; the talk is among them.
    for (const Json& call : late.AwaitCalls(10)) kept.push_back(call["method"]);
    EXPECT_EQ(kept, (std::vector<std::string>{"RecieveSendPreparationHandChange", "RecieveSendAttackEvent",
                                              "RecieveSendSummonEvent", "RecieveSendSupportEvent",
                                              "RecieveSendSupportEvent", "RecieveSendTalk", "RecieveBattleRetire",
                                              "RecieveSendTurnEnd", "RecieveSendTurnEnd", "RecieveSendTurnAbort"}));
}

TEST_F(RoomMessagesTest, AReconnectionThatCannotReachTheServerTriesElevenTimesAndEndsAtTheLogo) {
    // The link falls silent, and from then on the server cannot be reached.
    Versus().Client()->Sever();
    WaitUntilInRealTime(
        [this] {
            // The server is halted in the same poll that first sees the connection out, before the
            // client's first attempt 2 s later could find it still answering.
            if (!Versus().Client()->IsConnectionOut()) return false;
            Server().Halt();
            return true;
        },
        "the silence to be noticed");
    const double outAt = Time::UnscaledNow();
    // The retries take 37 s of the game's time, whose frames go no faster than real time and slower on a busy machine.
    WaitUntilInRealTime([] { return Find("CommonButtonPopupSmall") != nullptr; }, "the time-out", 180);
    // The first connect and ten retries, each 2 s after the disconnect and 1.5 s after a failure.
    const double waited = Time::UnscaledNow() - outAt;
    // Eleven pauses of 2 s and ten of 1.5 s make 22 + 15 = 37 s, the least the popup may take; up
    // to 47 s leaves room for the steps in between.
    EXPECT_GE(waited, 11 * 2 + 10 * 1.5);
    EXPECT_LT(waited, 11 * 2 + 10 * 1.5 + 10);
    EXPECT_EQ(Text("CommonButtonPopupSmall/Popup/Label"), "通信がタイムアウトしました\nタイトル画面に移動します。");
    // The server answers again before the popup is closed, so the scenes that follow do not start
    // against a halted one.
    Server().Resume();
    TapText("閉じる");
    WaitScene("LogoScene");
    EXPECT_FALSE(Versus().Client()) << "the client has gone";
}

/// What the program prints to its standard error from now on, kept in a file, until it is destroyed.
class PrintedErrors {
public:
    // Flushes first, so that text already buffered goes to the old target, and then points the
    // descriptor itself at the file. Logging is forced on because it may otherwise be off.
    PrintedErrors() : _saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        _file = std::tmpfile();
        dup2(fileno(_file), STDERR_FILENO);
        Log::SetForced(true);
    }
    // Flushes while the descriptor still leads to the file, so late text does not spill into the
    // real standard error, and only then puts the saved one back. Logging returns to what
    // VELTRUNE_LOG asks for.
    ~PrintedErrors() {
        Log::SetForced(std::getenv("VELTRUNE_LOG") != nullptr);
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        std::fclose(_file);
    }

    // The stream and the redirected descriptor share one file offset. Reading through to the end
    // leaves it there, so the next message is appended and does not overwrite earlier ones; the
    // method can therefore be called again and again while polling.
    std::string Text() const {
        std::fflush(stderr);
        std::string text;
        std::rewind(_file);
        for (int c = std::fgetc(_file); c != EOF; c = std::fgetc(_file)) text += static_cast<char>(c);
        return text;
    }

private:
    const int _saved;
    std::FILE* _file;
};

// The other player's name of a method went to this player's log as sent: a newline forged a line of its own, and escape
// sequences reached the terminal.
TEST_F(RoomMessagesTest, WhatTheOtherPlayerSendsReachesTheLogAsOnePlainLine) {
    const PrintedErrors printed;
    const std::string forged = "x\nerror: the battle lost every card\x1b]0;owned\x07\u202e";
    // One payload is no JSON and the other a well-formed object; the call is dropped either way,
    // and the forged name has to come out plain both times.
    for (const char* param : {"not a payload", R"({"sender_id":1})"}) {
        _peer->Send({{"op", "rpc"}, {"target", 3}, {"object", "SceneManager"}, {"method", forged}, {"param", param}});
    }
    WaitUntilInRealTime(
        [&] {
            // Only lines that begin with the warning count, so each dropped call must have started
            // a line of its own.
            return std::ranges::count(Split(printed.Text(), '\n'), true, [](const std::string& line) {
                       return line.starts_with("warning: Dropped");
                   }) == 2;
        },
        "both calls to be dropped");
    const std::string text = printed.Text();
    EXPECT_FALSE(Contains(text, "\x1b")) << text;
    EXPECT_FALSE(Contains(text, "\u202e")) << text;
    EXPECT_FALSE(Contains(text, "\nerror: the battle")) << text;
    // In the raw literal the backslashes are ordinary characters: the newline is expected as the
    // four characters \x0a, and the name stands in quotes on a single line.
    EXPECT_TRUE(Contains(text, R"("x\x0aerror: the battle lost every card\x1b]0;owned\x07\u202e")")) << text;
}

}  // namespace
}  // namespace veltrune
