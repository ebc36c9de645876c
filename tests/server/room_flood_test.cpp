#include "net/user_agent.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

/// A player who asks the server over the network to keep one thing after another, private rooms, searches or deck
/// codes, beside others who play as they should.
class RoomFloodTest : public GameTest {
protected:
    RoomFloodTest() {
        Start("");
        _flooder = NewPlayer();
        _host = NewPlayer();
        _guest = NewPlayer();
    }

    Identity NewPlayer() {
        return Server().With([](Context& server) { return CreateVeteran(server); });
    }

    /// The room's id, or the refusal's words.
    static std::string Create(const Identity& host) {
        const ApiPeer::Reply reply = ApiPeer(host).Call("/battle/private/create_room.php", {{"password", ""}});
        EXPECT_EQ(reply.code, kSuccess);
        return reply.payload.contains("error_message") ? TextAt(reply.payload, "error_message")
                                                       : TextAt(reply.payload, "room_id");
    }

    static Json Search(const Identity& player) {
        return ApiPeer(player).Post("/battle/matching.php", {{"kind", static_cast<int>(BattleKind::kCasual)},
                                                             {"deck_no", 1},
                                                             {"version", QvrPlayerSettings::GetApplicationVersion()}});
    }

    static std::string CodeOf(const Identity& player) {
        const ApiPeer::Reply reply = ApiPeer(player).Call("/deck/create_code.php", {{"deck_no", 1}});
        EXPECT_EQ(reply.code, kSuccess);
        return TextAt(reply.payload, "code");
    }

    /// What the guest is told of a code: "empty" when the server knows no such code, "expired", or "kept".
    std::string Look(const std::string& code) const {
        const Json reply = ApiPeer(_guest).Post("/deck/create_from_code.php", {{"code", code}});
        if (reply.is_null()) return "refused";
        if (NumberAt<int>(reply, "empty") == 1) return "empty";
        return NumberAt<int>(reply, "time_limit") == 1 ? "expired" : "kept";
    }

    int64_t Count(const std::string& sql) {
        return Server().With([&](Context& server) { return *server.db.Value<int64_t>(sql); });
    }

    Identity _flooder, _host, _guest;
};

TEST_F(RoomFloodTest, AFloodOfRoomsIsHeldBackAndLeavesAFewRowsWhileAnotherHostsGuestComesBack) {
    // A host plays a battle with a guest, and makes its room again as it does after each battle.
    const std::string played = Create(_host);
    ASSERT_TRUE(played.starts_with("private_"));
    ASSERT_FALSE(ApiPeer(_guest)
                     .Call("/battle/private/join.php", {{"room_id", played}, {"is_watcher", false}})
                     .payload.contains("error_message"));
    const std::string again = Create(_host);
    ASSERT_TRUE(again.starts_with("private_"));

    int made = 0;
    std::string refusal;
    for (int call = 0; call < 60; ++call) {
        const std::string answer = Create(_flooder);
        if (answer.starts_with("private_")) {
            ++made;
        } else {
            refusal = answer;
        }
    }
    EXPECT_LE(made, 25);
    EXPECT_EQ(refusal,
              "ルームを続けて作成したため、#nしばらく作成できません。#n時間をおいてからもう一度お試しください。");
    // The room that the flooder holds open, and the last one that is over, which its last guest may look back to.
    EXPECT_EQ(Count(fmt::format("SELECT COUNT(*) FROM private_room WHERE host_own_id = {}", _flooder.ownId)), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM private_room_member m LEFT JOIN private_room r USING (room_id) "
                    "WHERE r.room_id IS NULL"),
              0)
        << "members of rooms that are gone";

    // The guest of the other host finds its room made again.
    const ApiPeer::Reply found =
        ApiPeer(_guest).Call("/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}});
    EXPECT_EQ(TextAt(found.payload, "room_id"), again);

    // Held back for a while, not for ever.
    Server().AdvanceClock(10 * 60 + 1);
    EXPECT_TRUE(Create(_flooder).starts_with("private_"));
}

// Each search was kept for ten minutes after the next one gave it up, and each look for a waiting player read them
// all: one player searching over and over filled the table that every search reads.
//
// The sides of a search that was matched, entered by its host and then left by its guest stayed when the search was
// forgotten, as nothing finds a side but through its battle.
TEST_F(RoomFloodTest, AFloodOfSearchesLeavesOneRowOfTheFloodersAndTheNextPairIsMatched) {
    RelayPeer link(_flooder);
    ASSERT_FALSE(link.Await("lobby").is_null());
    const Json made = Search(_flooder);
    ASSERT_EQ(made["state"], 1);
    link.Send({{"op", "create"}, {"room", TextAt(made, "room_id")}, {"ttl", 180000}});
    ASSERT_FALSE(link.Await("created").is_null());
    ASSERT_FALSE(ApiPeer(_flooder).Post("/battle/state_update.php").is_null());
    ASSERT_EQ(Search(_guest)["state"], 3);
    ASSERT_FALSE(ApiPeer(_flooder).Post("/battle/get_matching_data.php").is_null());
    ASSERT_EQ(Count("SELECT COUNT(*) FROM versus_side"), 1);
    ASSERT_FALSE(ApiPeer(_guest).Post("/battle/cancel.php").is_null());

    for (int search = 0; search < 150; ++search) ASSERT_EQ(Search(_flooder)["state"], 1);
    ASSERT_FALSE(ApiPeer(_flooder).Post("/battle/cancel.php").is_null());
    EXPECT_LE(Count(fmt::format("SELECT COUNT(*) FROM versus_battle WHERE host_own_id = {}", _flooder.ownId)), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM versus_side s LEFT JOIN versus_battle b USING (room_id) "
                    "WHERE b.room_id IS NULL"),
              0)
        << "sides of battles that are gone";

    const Json waiting = Search(_host);
    EXPECT_EQ(waiting["state"], 1);
    const Json matched = Search(_guest);
    EXPECT_EQ(matched["state"], 3);
    EXPECT_EQ(matched["room_id"], waiting["room_id"]);
}

TEST_F(RoomFloodTest, AFloodOfDeckCodesKeepsAFewOfTheFloodersAndExpiredCodesGoInTime) {
    const std::string shared = CodeOf(_host);
    EXPECT_EQ(CodeOf(_host), shared) << "the same deck shared again keeps its code";

    std::vector<std::string> flood;
    for (int edit = 0; edit < 45; ++edit) {
        ASSERT_EQ(ApiPeer(_flooder)
                      .Call("/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", fmt::format("山札{}", edit)}})
                      .code,
                  kSuccess);
        flood.push_back(CodeOf(_flooder));
    }
    int kept = 0;
    for (const std::string& code : flood) kept += Look(code) == "kept" ? 1 : 0;
    EXPECT_EQ(kept, 2 * SettingMax::kUserDeck) << "of the flooder's " << flood.size() << " codes";
    EXPECT_EQ(Look(flood.back()), "kept");
    EXPECT_EQ(Look(shared), "kept") << "another player's code outlives the flood";

    // An expired code says so for as long again as it lived, and is then no code at all.
    Server().AdvanceClock(31 * DateTime::kSecondsPerDay);
    EXPECT_EQ(Look(shared), "expired");
    Server().AdvanceClock(30 * DateTime::kSecondsPerDay);
    CodeOf(_host);
    EXPECT_EQ(Look(shared), "empty");
    EXPECT_EQ(Look(flood.back()), "empty");
}

}  // namespace
}  // namespace veltrune::server
