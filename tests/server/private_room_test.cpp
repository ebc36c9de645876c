#include <gmock/gmock.h>

#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "server/player/versus_battles.h"
#include "server/rooms/private_rooms.h"
#include "support/local_game.h"
#include "support/small_card_set.h"

namespace veltrune::server {
namespace {

class PrivateRoomTest : public testing::Test {
protected:
    PrivateRoomTest() {
        UseSmallCardSet(_game.Server());
        _host = NewVeteran();
        _guest = NewVeteran();
        _watcher = NewVeteran();
    }

    Identity NewVeteran() {
        return _game.Server().With([](Context& server) { return CreateVeteran(server); });
    }
    Json PostAs(const Identity& sender, const std::string& path, Json param = Json::object()) {
        param["uuid"] = sender.uuid;
        return _game.Server().Post(path, param);
    }
    /// The first deck that may battle.
    int64_t BattleDeckOf(const Identity& player) {
        return _game.Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            for (const Row& deck : Player(call, player.ownId).Rows(kUserDeck)) {
                if (deck.Int("class") != 0) return deck.Int("u_id");
            }
            return int64_t{0};
        });
    }
    std::string CreateRoom(const std::string& password, bool isWatch = true) {
        return TextAt(PostAs(_host, "/battle/private/create_room.php", {{"password", password}, {"is_watch", isWatch}}),
                      "room_id");
    }
    /// Both players of the room pick their first battle deck and get ready; `starter` starts the battle.
    void StartBattle(const Identity& starter) {
        PostAs(_host, "/battle/private/set_deck_data.php", {{"deck_id", BattleDeckOf(_host)}});
        PostAs(_guest, "/battle/private/set_deck_data.php", {{"deck_id", BattleDeckOf(_guest)}});
        PostAs(_host, "/battle/private/ready.php");
        PostAs(_guest, "/battle/private/ready.php");
        PostAs(starter, "/battle/private/battle_start.php");
    }
    bool IsMember(const std::string& roomId, const Identity& player) {
        return _game.Server().With(
            [&](Context& server) { return IsPrivateRoomMember(server.db, roomId, player.ownId); });
    }

    LocalGame _game;
    Identity _host, _guest, _watcher;
};

TEST_F(PrivateRoomTest, ALockedRoomLetsInOnlyThoseWhoPassedItsPassword) {
    const std::string roomId = CreateRoom("abc123");
    const Json join = {{"room_id", roomId}, {"is_watcher", false}};
    EXPECT_TRUE(PostAs(_guest, "/battle/private/join.php", join).contains("error_message"));
    EXPECT_FALSE(IsMember(roomId, _guest));

    EXPECT_TRUE(PostAs(_guest, "/battle/private/check_password.php", {{"password", "abc124"}, {"room_id", roomId}})
                    .contains("error_message"));
    EXPECT_TRUE(PostAs(_guest, "/battle/private/join.php", join).contains("error_message"));
    EXPECT_FALSE(PostAs(_guest, "/battle/private/check_password.php", {{"password", "abc123"}, {"room_id", roomId}})
                     .contains("error_message"));
    const Json joined = PostAs(_guest, "/battle/private/join.php", join);
    EXPECT_FALSE(joined.contains("error_message"));
    EXPECT_EQ(TextAt(joined["user_battle"]["0"], "room_id"), roomId);
    EXPECT_TRUE(IsMember(roomId, _guest));

    // Passing the password of one room opens no other, and a second player finds the seat taken.
    EXPECT_FALSE(PostAs(_watcher, "/battle/private/check_password.php", {{"password", "abc123"}, {"room_id", roomId}})
                     .contains("error_message"));
    EXPECT_TRUE(PostAs(_watcher, "/battle/private/join.php", join).contains("error_message"));
    EXPECT_FALSE(PostAs(_watcher, "/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", true}})
                     .contains("error_message"));
}

TEST_F(PrivateRoomTest, RoomDataHasEveryKeyAndReadyIsAToggle) {
    const std::string roomId = CreateRoom("");
    const Json empty = PostAs(_host, "/battle/private/get_room_data.php");
    for (const char* key :
         {"host_own_id", "host_name", "host_rank_id", "host_deck_data", "host_win_cnt", "is_host_ready",
          "client_own_id", "client_name", "client_rank_id", "client_deck_data", "client_win_cnt", "is_client_ready"}) {
        EXPECT_TRUE(empty.contains(key)) << key;
    }
    EXPECT_EQ(empty["client_own_id"], 0);
    EXPECT_EQ(empty["client_name"], "");

    PostAs(_guest, "/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", false}});
    EXPECT_THROW(PostAs(_guest, "/battle/private/ready.php"), Refusal);  // no deck yet
    PostAs(_host, "/battle/private/set_deck_data.php", {{"deck_id", BattleDeckOf(_host)}});
    PostAs(_guest, "/battle/private/set_deck_data.php", {{"deck_id", BattleDeckOf(_guest)}});
    EXPECT_EQ(PostAs(_host, "/battle/private/ready.php")["is_host_ready"], 1);
    EXPECT_EQ(PostAs(_host, "/battle/private/ready.php")["is_host_ready"], 0);
    EXPECT_THROW(PostAs(_host, "/battle/private/battle_start.php"), Refusal);
    PostAs(_host, "/battle/private/ready.php");
    EXPECT_EQ(PostAs(_guest, "/battle/private/ready.php")["is_client_ready"], 1);
    const Json data = PostAs(_guest, "/battle/private/get_room_data.php");
    EXPECT_EQ(data["client_own_id"], _guest.ownId);
    EXPECT_FALSE(TextAt(data, "client_deck_data").empty());
    PostAs(_host, "/battle/private/battle_start.php");
    PostAs(_host, "/battle/private/battle_start.php");
    // Both players are matched in the room: the same seed, opposite first turns.
    const Json hostData = PostAs(_host, "/battle/get_matching_data.php");
    const Json guestData = PostAs(_guest, "/battle/get_matching_data.php");
    EXPECT_EQ(TextAt(hostData, "random_seed"), TextAt(guestData, "random_seed"));
    EXPECT_NE(TextAt(hostData, "first_flg"), TextAt(guestData, "first_flg"));
}

TEST_F(PrivateRoomTest, AHostThatDiedInTheBattleLeavesARoomThatIsFoundDissolvedAtOnce) {
    const std::string roomId = CreateRoom("");
    PostAs(_guest, "/battle/private/join.php", {{"room_id", roomId}, {"is_watcher", false}});
    StartBattle(_host);
    // The host's game dies; the guest reports it and waits out the limit.
    PostAs(_guest, "/battle/interrupt_enemy.php");
    const auto search = [&] {
        return TextAt(PostAs(_guest, "/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}}), "state");
    };
    EXPECT_EQ(search(), "3") << "the host may still come back into the battle";
    _game.Server().AdvanceClock(kRestartLimitSeconds);
    EXPECT_EQ(search(), "5") << "the host will not make the room again";
}

TEST_F(PrivateRoomTest, AfterABattleTheGuestAndWatcherFindTheRoomAgainWithItsDecksAndWins) {
    const std::string first = CreateRoom("pass99");
    for (const Identity* player : {&_guest, &_watcher})
        PostAs(*player, "/battle/private/check_password.php", {{"password", "pass99"}, {"room_id", first}});
    PostAs(_guest, "/battle/private/join.php", {{"room_id", first}, {"is_watcher", false}});
    PostAs(_watcher, "/battle/private/join.php", {{"room_id", first}, {"is_watcher", true}});
    StartBattle(_watcher);
    EXPECT_EQ(PostAs(_guest, "/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}})["room_id"], "");
    _game.Server().With([&](Context& server) {
        Call call{server, server.db, server.Now(), Json::object()};
        SettlePrivateBattle(call, _guest.ownId, BattleResult::kWin);
        return 0;
    });

    const Json again = PostAs(_host, "/battle/private/create_room.php",
                              {{"password", "pass99"}, {"is_watch", true}, {"client_own_id", _guest.ownId}});
    EXPECT_TRUE(again.contains("deck_data"));
    const Json found = PostAs(_guest, "/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}});
    EXPECT_EQ(found["room_id"], again["room_id"]);
    // A watcher of the host names the guest.
    EXPECT_EQ(PostAs(_watcher, "/battle/private/search_re_entry.php", {{"host_own_id", _guest.ownId}})["room_id"],
              again["room_id"]);
    const Identity stranger = NewVeteran();
    EXPECT_EQ(PostAs(stranger, "/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}})["room_id"], "")
        << "only its members learn a room's id";
    EXPECT_FALSE(PostAs(_guest, "/battle/private/join.php", {{"room_id", again["room_id"]}, {"is_watcher", false}})
                     .contains("error_message"));
    EXPECT_FALSE(PostAs(_watcher, "/battle/private/join.php", {{"room_id", again["room_id"]}, {"is_watcher", true}})
                     .contains("error_message"));
    const Json data = PostAs(_host, "/battle/private/get_room_data.php");
    EXPECT_EQ(data["client_win_cnt"], 1);
    EXPECT_FALSE(TextAt(data, "client_deck_data").empty());

    // The host leaves: the room is gone for all.
    PostAs(_host, "/battle/private/leave.php", {{"is_watcher", false}});
    EXPECT_EQ(PostAs(_guest, "/battle/private/search_re_entry.php", {{"host_own_id", _host.ownId}})["state"], "5");
    EXPECT_FALSE(IsMember(TextAt(again, "room_id"), _guest));
}

TEST_F(PrivateRoomTest, OnlyFriendsAreInvitedAndTheirListShowsTheMark) {
    const std::string roomId = CreateRoom("");
    EXPECT_TRUE(PostAs(_host, "/battle/private/invite.php", {{"invite_id", _guest.ownId}}).contains("error_message"));
    EXPECT_EQ(PostAs(_guest, "/battle/private/is_invite.php")["is_invite"], 0);
    PostAs(_host, "/friend/apply_conf.php", {{"friend_own_id", _guest.ownId}});
    PostAs(_guest, "/friend/accept_conf.php", {{"friend_own_id", _host.ownId}});
    const Json invited = PostAs(_host, "/battle/private/invite.php", {{"invite_id", _guest.ownId}});
    EXPECT_FALSE(TextAt(invited, "client_name").empty());
    EXPECT_EQ(PostAs(_guest, "/battle/private/is_invite.php")["is_invite"], 1);
    const Json list = PostAs(_guest, "/battle/private/get_list.php")["friend_data"];
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list.begin().value()["is_invite"], "1");
    EXPECT_EQ(list.begin().value()["room_id"], roomId);

    PostAs(_host, "/battle/private/invite_cancel.php");
    EXPECT_EQ(PostAs(_guest, "/battle/private/is_invite.php")["is_invite"], 0);
    const Json search =
        PostAs(_watcher, "/battle/private/search.php", {{"search_id", list.begin().value()["search_id"]}});
    EXPECT_EQ(search["room_id"], roomId);
    EXPECT_TRUE(PostAs(_watcher, "/battle/private/search.php", {{"search_id", "0"}}).contains("error_message"));
}

}  // namespace
}  // namespace veltrune::server
