/*
 * Plays versus matching from the clients' side: players post to the battle endpoints while their
 * relay peers create and join the room that the server named. A host is first put in a waiting
 * room, a second player is matched to it, and the tests then cancel, force a defeat or report a
 * violation. They check the outcome through later matching replies or by reading the database
 * rows. A match and an entry into the room are separate steps here, and much of what is expected
 * depends on which of them has happened.
 */
#include <gtest/gtest.h>

#include "net/user_agent.h"
#include "server/player/starting_state.h"
#include "server/room_relay.h"
#include "support/game_test.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

// GoogleTest builds a new fixture for each test, so Start has run before each body and no test
// relies on another's players.
class VersusMatchingTest : public GameTest {
protected:
    VersusMatchingTest() { Start(""); }

    Identity NewPlayer() {
        return Server().With([](Context& context) { return CreateVeteran(context); });
    }

    // The reply's state tells the two outcomes apart: 1 for a player given a room to wait in, 3
    // for one matched to a room already waiting. In both, room_id names the room to use on the
    // relay.
    Json Match(const Identity& player) {
        return Server().Post("/battle/matching.php", {{"uuid", player.uuid},
                                                      {"kind", static_cast<int>(BattleKind::kCasual)},
                                                      {"deck_no", 1},
                                                      {"version", QvrPlayerSettings::GetApplicationVersion()}});
    }

    /// The first player waits in a room of its own, as its client does once the room is made.
    std::string WaitInARoom(const Identity& host, RelayPeer& peer) {
        const Json made = Match(host);
        // These checks are EXPECT because GoogleTest's ASSERT macros return without a value and so
        // can't be used in a function that returns a string.
        EXPECT_EQ(made["state"], 1);
        const std::string roomId = TextAt(made, "room_id");
        EXPECT_FALSE(peer.Await("lobby").is_null());
        // The room is created under the id from the matching reply, so that a guest who is later
        // given that id can join it.
        peer.Send({{"op", "create"}, {"room", roomId}, {"ttl", 180000}});
        EXPECT_FALSE(peer.Await("created").is_null());
        Server().Post("/battle/state_update.php", {{"uuid", host.uuid}});
        return roomId;
    }
};

TEST_F(VersusMatchingTest, AMatchedPlayerWhoLeavesBeforeEnteringFreesTheWaitingRoomForTheNext) {
    const Identity host = NewPlayer(), quitter = NewPlayer(), next = NewPlayer();
    RelayPeer hostLink(host);
    const std::string roomId = WaitInARoom(host, hostLink);

    // Matched, but it gives up before its client has come into the room: by cancelling, or by searching anew.
    for (const char* way : {"cancel", "search again"}) {
        SCOPED_TRACE(way);
        const Json matched = Match(quitter);
        ASSERT_EQ(matched["state"], 3);
        ASSERT_EQ(TextAt(matched, "room_id"), roomId);
        if (std::string_view(way) == "cancel") {
            const Json cancelled =
                Server().Post("/battle/cancel.php", {{"uuid", quitter.uuid}, {"set_searchable", "1"}});
            EXPECT_EQ(TextAt(cancelled["user_battle"], "room_id"), "");
        } else {
            EXPECT_EQ(Match(quitter)["room_id"], roomId) << "it finds the same room again";
            Server().Post("/battle/cancel.php", {{"uuid", quitter.uuid}, {"set_searchable", "1"}});
        }
        const Json joined = Match(next);
        EXPECT_EQ(joined["state"], 3);
        EXPECT_EQ(TextAt(joined, "room_id"), roomId);
        Server().Post("/battle/cancel.php", {{"uuid", next.uuid}, {"set_searchable", "1"}});
    }

    // One who did come in stays matched: the host has met it and the battle is theirs.
    RelayPeer nextLink(next);
    ASSERT_FALSE(nextLink.Await("lobby").is_null());
    // The last pass of the loop ended with this player's cancel, so it has to be matched again
    // before it may join.
    ASSERT_EQ(Match(next)["room_id"], roomId);
    nextLink.Send({{"op", "join"}, {"room", roomId}});
    ASSERT_FALSE(nextLink.Await("joined").is_null());
    // This is the same request that freed the room in the loop; only the relay join before it
    // differs, and now the quitter must not be given this room.
    Server().Post("/battle/cancel.php", {{"uuid", next.uuid}, {"set_searchable", "1"}});
    EXPECT_NE(Match(quitter)["room_id"], roomId);
}

TEST_F(VersusMatchingTest, AForcedDefeatLeavesTheOtherSidesSettledResultStanding) {
    // The one who stayed away comes back to a battle that the other may have finished alone, at its last turn.
    const struct {
        BattleResult other, forced;
    } cases[] = {{BattleResult::kNone, BattleResult::kLose},
                 {BattleResult::kWin, BattleResult::kLose},
                 {BattleResult::kLose, BattleResult::kWin},
                 {BattleResult::kDraw, BattleResult::kDraw}};
    for (const auto& [other, forced] : cases) {
        SCOPED_TRACE(static_cast<int>(other));
        const Identity host = NewPlayer(), guest = NewPlayer();
        RelayPeer hostLink(host), guestLink(guest);
        const std::string roomId = WaitInARoom(host, hostLink);
        ASSERT_EQ(Match(guest)["state"], 3);
        // Both came to the battle: in its room, with the matching data.
        ASSERT_FALSE(guestLink.Await("lobby").is_null());
        guestLink.Send({{"op", "join"}, {"room", roomId}});
        ASSERT_FALSE(guestLink.Await("joined").is_null());
        for (const Identity* player : {&host, &guest}) {
            Server().Post("/battle/get_matching_data.php", {{"uuid", player->uuid}});
        }
        // With kNone the guest sends nothing, and its column is still expected to hold kNone after
        // the host's forced defeat.
        if (other != BattleResult::kNone) {
            Server().Post("/battle/battle_end.php",
                          {{"uuid", guest.uuid}, {"result", static_cast<int>(other)}, {"class_id", 1}});
        }
        Server().Post("/battle/force_defeat.php", {{"uuid", host.uuid}});

        const auto results = Server().With([&](Context& context) {
            return context.db.Rows("SELECT host_result, guest_result FROM versus_battle WHERE room_id = ?", roomId);
        });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["host_result"], static_cast<int>(forced));
        EXPECT_EQ(results[0]["guest_result"], static_cast<int>(other));
    }
}

TEST_F(VersusMatchingTest, AViolationIsKeptOnlyFromAPlayerOfTheRunningBattleAndOnceAPlayer) {
    const Identity host = NewPlayer(), guest = NewPlayer(), stranger = NewPlayer();
    RelayPeer hostLink(host);
    const std::string roomId = WaitInARoom(host, hostLink);
    // Being matched is enough to report: the guest never joins over the relay in this test.
    ASSERT_EQ(Match(guest)["state"], 3);
    const auto report = [&](const Identity& who, const std::string& room, const std::string& reason) {
        Server().Post("/battle/violation.php", {{"uuid", who.uuid}, {"room_id", room}, {"reason", reason}});
    };
    const auto rows = [&] {
        return Server().With([&](Context& context) {
            return context.db.Rows("SELECT reporter, offender, reason FROM versus_violation ORDER BY rowid");
        });
    };

    EXPECT_THROW(report(stranger, roomId, "not in it"), Refusal);
    EXPECT_THROW(report(guest, roomId + "x", "another room"), Refusal);
    report(guest, roomId, "an attack\nforged line");
    // The repeat is accepted without a Refusal, which would fail the test here, but it adds no row
    // and the first reason stays.
    report(guest, roomId, "a second word for the same battle");
    Json kept = rows();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["reporter"], guest.ownId);
    // The report names only the room, so the offender has to be worked out as the other player in
    // it.
    EXPECT_EQ(kept[0]["offender"], host.ownId);
    EXPECT_EQ(kept[0]["reason"], "an attack?forged line") << "one line in the log";

    // Once the battle has been settled for a player, its word comes too late.
    Server().Post("/battle/battle_end.php", {{"uuid", host.uuid}, {"result", 1}, {"class_id", 1}});
    // Only the host has sent its result, and that alone closes reporting for it. The row count
    // shows that the refused report left nothing behind.
    EXPECT_THROW(report(host, roomId, "after the end"), Refusal);
    EXPECT_EQ(rows().size(), 1u);
}

}  // namespace
}  // namespace veltrune::server
