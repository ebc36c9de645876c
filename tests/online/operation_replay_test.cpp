/*
 * Checks how BattleOperationStack holds back a battle's messages for a watcher and releases them
 * to a scene object in turn. Messages enter through OnClientReceivedMessage, where true means the
 * stack took the message and false leaves it to the caller. TryTradeOperation releases the hand
 * exchanges, and TryUpdateOperation then releases one move of the named player per call. Later
 * cases switch the stack to live watching, where exchanges pass straight through and moves are
 * still kept.
 */
#include <gmock/gmock.h>

#include "engine/core/behaviour.h"
#include "online/versus_manager.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Adds nothing of its own; it is a component to hang the message handlers on.
class Recorder : public Behaviour {};

/// What a late watcher receives of a battle under way, handed to a scene object that notes what reaches it.
class OperationReplayTest : public EngineFixture {
protected:
    static constexpr uint32_t kWatched = 1, kOpponent = 2;

    OperationReplayTest() {
        const Ref<Recorder> recorder = Object::Create("SceneManager")->AddComponent<Recorder>();
        // Each handler notes only the "n" label, so the list shows which messages arrived and in
        // what order.
        for (const std::string method : {"RecieveSendPreparationHandChange", "RecieveSendTurnEnd",
                                         "RecieveSendTurnAbort", "RecieveSendAttackEvent"}) {
            recorder->OnMessage(method, [this](const Json& param) { delivered.push_back(TextAt(param, "n")); });
        }
        stack.BeginOperationHook(nullptr);
    }

    // The stack also answers true for messages it drops, so only a later delivery shows that one
    // was really filed.
    void Take(uint32_t sender, const std::string& method, const Json& param) {
        EXPECT_TRUE(stack.OnClientReceivedMessage(sender, {"SceneManager", method, DumpJson(param), sender}));
    }

    BattleOperationStack stack;
    std::vector<std::string> delivered;
};

TEST_F(OperationReplayTest, HandsOutEachSidesMovesFromItsHandExchangeInTurnAndFilesAnAbortUnderTheTurnItEnds) {
    // Dropped, as this side has not exchanged its hand yet. The watched player's early turn end
    // below is dropped too, although the opponent's exchange has come by then: each side counts
    // from its own.
    Take(kOpponent, "RecieveSendAttackEvent", {{"n", "before the opponent's exchange"}});
    Take(kOpponent, "RecieveSendPreparationHandChange", {{"n", "opponent's exchange"}});
    Take(kWatched, "RecieveSendTurnEnd", {{"n", "before the watched player's exchange"}});
    Take(kWatched, "RecieveSendPreparationHandChange", {{"n", "watched player's exchange"}});
    Take(kOpponent, "RecieveSendTurnEnd", {{"n", "opponent's turn end"}});
    // The opponent ends the turn of the watched player, who has gone away.
    Take(kOpponent, "RecieveSendTurnAbort", {{"turn_player", kWatched}, {"n", "abort of the watched player's turn"}});
    // This names no player's turn, so it is filed under neither side and never delivered.
    Take(kOpponent, "RecieveSendTurnAbort", {{"turn_player", "nobody"}, {"n", "unreadable abort"}});
    Take(kWatched, "RecieveSendAttackEvent", {{"n", "watched player's attack"}});

    stack.TryTradeOperation(kWatched, kOpponent);
    EXPECT_THAT(delivered, ElementsAre("opponent's exchange", "watched player's exchange"));
    delivered.clear();

    stack.TryUpdateOperation(kOpponent);
    // Finds nothing: the opponent's only move is already out, and the abort it sent waits under
    // the watched player, ahead of that player's attack.
    stack.TryUpdateOperation(kOpponent);
    EXPECT_THAT(delivered, ElementsAre("opponent's turn end")) << "one at a time, and only what there is";
    EXPECT_FALSE(stack.IsEmpty());
    stack.TryUpdateOperation(kWatched);
    EXPECT_THAT(delivered, ElementsAre("opponent's turn end", "abort of the watched player's turn"));
    stack.TryUpdateOperation(kWatched);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(delivered.back(), "watched player's attack");

    stack.EndOperationHook();
    delivered.clear();
    EXPECT_FALSE(stack.OnClientReceivedMessage(kWatched, {"SceneManager", "RecieveSendTurnEnd", "{}", kWatched}))
        << "once caught up, messages go straight to the battle";
    // The turn end refused above was not stored either, so these two calls have nothing to
    // deliver.
    stack.TryTradeOperation(kWatched, kOpponent);
    stack.TryUpdateOperation(kWatched);
    EXPECT_THAT(delivered, IsEmpty());
}

TEST_F(OperationReplayTest, ALiveWatchPassesTheExchangesOnAndKeepsEachMoveForItsTurn) {
    stack.GoLive();
    EXPECT_FALSE(stack.OnClientReceivedMessage(
        kOpponent, {"SceneManager", "RecieveSendPreparationHandChange", R"({"n": "exchange"})", kOpponent}));
    Take(kOpponent, "RecieveSendTurnEnd", {{"n", "opponent's turn end"}, {"send_method_cnt", 1}});

    // The watcher's own exchange ends after the opponent has played on.
    stack.TryTradeOperation(kWatched, kOpponent);
    // The exchange already went past the stack, so there is none to release, and the call must
    // leave the kept turn end in place.
    EXPECT_THAT(delivered, IsEmpty());
    stack.TryUpdateOperation(kOpponent);
    EXPECT_THAT(delivered, ElementsAre("opponent's turn end")) << "the move waited for its turn";
}

/// A watcher enters the room as the players get ready: what the room says before the watcher knows that no battle is
/// under way yet must reach it all the same, once it watches from the start.
TEST_F(OperationReplayTest, AWatchFromTheStartHandsBackWhatCameBeforeInOrderAndKeepsTheMoves) {
    Take(kOpponent, "RecieveReady", {{"n", "guest ready"}});
    Take(kWatched, "GotoBattleScene", {{"n", "to the battle"}});
    Take(kWatched, "RecieveSendPreparationHandChange", {{"n", "watched player's exchange"}});
    Take(kOpponent, "RecieveSendTurnEnd", {{"n", "opponent's turn end"}, {"send_method_cnt", 1}});
    Take(kOpponent, "RecieveSendTurnAbort", {{"turn_player", kWatched}, {"n", "abort"}, {"send_method_cnt", 2}});

    std::vector<std::string> handedBack;
    // The early messages come back as a list for the caller to dispatch, not through the scene
    // object, so the recorder has noted nothing so far.
    for (const ReceiveData& data : stack.GoLiveFromTheStart()) {
        handedBack.push_back(TextAt(*ParseJson(data._paramJsonString), "n"));
        // The original sender must survive the wait: the opponent for the ready message, the
        // watched player for the other two.
        EXPECT_EQ(data._senderOwnId, data._methodName == "RecieveReady" ? kOpponent : kWatched);
    }
    EXPECT_THAT(handedBack, ElementsAre("guest ready", "to the battle", "watched player's exchange"));
    EXPECT_TRUE(stack.IsLive());
    EXPECT_FALSE(stack.OnClientReceivedMessage(kOpponent, {"SceneManager", "RecieveReady", "{}", kOpponent}));

    stack.TryTradeOperation(kWatched, kOpponent);
    EXPECT_THAT(delivered, IsEmpty()) << "the moves wait for their turns";
    // The abort comes out first although it arrived last: the order follows whose turn is asked
    // for, not the arrival. It was sent by the opponent but belongs to the watched player's turn.
    stack.TryUpdateOperation(kWatched);
    stack.TryUpdateOperation(kOpponent);
    EXPECT_THAT(delivered, ElementsAre("abort", "opponent's turn end"));
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_THAT(stack.GoLiveFromTheStart(), IsEmpty()) << "nothing is handed back twice";
}

}  // namespace
}  // namespace veltrune
