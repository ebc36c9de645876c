#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/user_agent.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "server/player/versus_battles.h"
#include "server/room_relay.h"
#include "support/api_peer.h"
#include "support/game_test.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

using enum BattleResult;

/// Two players whose battle has begun: matched, both in its room, both with the matching data.
class VersusResultTest : public GameTest {
protected:
    VersusResultTest() { Start(""); }

    Identity NewPlayer() {
        return Server().With([](Context& context) { return CreateVeteran(context); });
    }
    /// Over the network, as the player's device; null when the server refused the call.
    Json PostAs(const Identity& player, const std::string& path, Json param = Json::object()) {
        return ApiPeer(player).Post(path, std::move(param));
    }
    Json Match(const Identity& player, BattleKind kind = BattleKind::kRank) {
        return PostAs(player, "/battle/matching.php",
                      {{"kind", static_cast<int>(kind)},
                       {"deck_no", 1},
                       {"version", QvrPlayerSettings::GetApplicationVersion()}});
    }
    Json Report(const Identity& player, BattleResult result) {
        return PostAs(player, "/battle/battle_end.php", {{"result", static_cast<int>(result)}, {"class_id", 1}});
    }
    int64_t RankOf(const Identity& player) {
        return Server().With([&](Context& context) {
            Call call{context, context.db, context.Now(), Json::object()};
            return Player(call, player.ownId).Get(kUserRank).Int("rank_id");
        });
    }

    /// Waits until the relay has seen the player's link close.
    void AwaitGone(const Identity& player) {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            const bool isThere = Server().With(
                [&](Context& context) { return context.Service<RoomRelay>().IsMember(_roomId, player.ownId); });
            if (!isThere) return;
        }
        FAIL() << "the relay still counts " << player.ownId << " in the room";
    }

    /// Matches the two, brings both into the room and lets them fetch the matching data, as their clients do.
    void Begin(bool isGuestThere = true) {
        _hostLink.emplace(_host);
        _guestLink.emplace(_guest);
        ASSERT_FALSE(_hostLink->Await("lobby").is_null());
        ASSERT_FALSE(_guestLink->Await("lobby").is_null());
        const Json made = Match(_host);
        ASSERT_EQ(made["state"], 1);
        _roomId = TextAt(made, "room_id");
        _hostLink->Send({{"op", "create"}, {"room", _roomId}, {"ttl", 180000}});
        ASSERT_FALSE(_hostLink->Await("created").is_null());
        PostAs(_host, "/battle/state_update.php");
        ASSERT_EQ(Match(_guest)["state"], 3);
        _guestLink->Send({{"op", "join"}, {"room", _roomId}});
        ASSERT_FALSE(_guestLink->Await("joined").is_null());
        PostAs(_host, "/battle/get_matching_data.php");
        if (isGuestThere) PostAs(_guest, "/battle/get_matching_data.php");
    }

    Identity _host = NewPlayer(), _guest = NewPlayer();
    std::optional<RelayPeer> _hostLink, _guestLink;
    std::string _roomId;
};

TEST_F(VersusResultTest, ABattleGoesOnAcrossTheTurnOfTheDayAndItsPlayersAreSentToTheTitleAfterIt) {
    Server().SetNow(DateTime(2026, 12, 31, 4, 59, 0).ToUnixTime());
    for (const Identity& player : {_host, _guest}) ASSERT_FALSE(PostAs(player, "/user/regist_conf.php").is_null());
    Begin();
    Server().AdvanceClock(2 * 60);
    // A link that broke is made again, and the battle scene checks its access as it opens.
    _guestLink.emplace(_guest);
    ASSERT_FALSE(_guestLink->Await("lobby").is_null());
    _guestLink->Send({{"op", "join"}, {"room", _roomId}});
    ASSERT_FALSE(_guestLink->Await("joined").is_null());
    EXPECT_EQ(ApiPeer(_guest).Call("/access_check/conf.php", Json::object()).code, ServerReturnCode::kSuccess);
    EXPECT_TRUE(HasMember(Report(_host, kWin), "settle_wait")) << Server().LastRefusal();
    EXPECT_EQ(NumberAt(Report(_guest, kLose), "result"), static_cast<int>(kLose)) << Server().LastRefusal();
    EXPECT_EQ(NumberAt(Report(_host, kWin), "result"), static_cast<int>(kWin)) << Server().LastRefusal();

    for (const Identity& player : {_host, _guest}) {
        EXPECT_EQ(ApiPeer(player).Call("/access_check/conf.php", Json::object()).code, ServerReturnCode::kLogin);
    }
}

TEST_F(VersusResultTest, AWinReportedWithNobodyToPlayIsRefused) {
    const int64_t rank = RankOf(_host);
    int accepted = 0;
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(Match(_host)["state"], 1);
        if (!Report(_host, kWin).is_null()) ++accepted;
    }
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(RankOf(_host), rank);
}

TEST_F(VersusResultTest, TheTwoReportsSettleTheBattleOnceAndDifferingOnesCountForNobody) {
    const struct {
        BattleResult host, guest;
        bool isSettled;
    } cases[] = {{kWin, kLose, true}, {kDraw, kDraw, true}, {kWin, kWin, false}, {kLose, kDraw, false}};
    for (const auto& [host, guest, isSettled] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(host) << " against " << static_cast<int>(guest));
        _host = NewPlayer(), _guest = NewPlayer();
        Begin();
        const int64_t guestRank = RankOf(_guest);

        // The first report waits for the other one, however early it comes.
        EXPECT_TRUE(HasMember(Report(_host, host), "settle_wait"));
        EXPECT_TRUE(HasMember(Report(_host, host), "settle_wait"));
        const Json guestReply = Report(_guest, guest);
        const Json hostReply = Report(_host, host);
        for (const Json* reply : {&hostReply, &guestReply}) {
            ASSERT_TRUE(reply->contains("user_rank")) << *reply << Server().LastRefusal();
            EXPECT_EQ(HasMember(*reply, "no_result"), !isSettled);
        }
        EXPECT_EQ(NumberAt(hostReply, "result"), isSettled ? static_cast<int>(host) : 0);
        EXPECT_EQ(NumberAt(guestReply, "result"), isSettled ? static_cast<int>(guest) : 0);
        if (!isSettled) EXPECT_EQ(RankOf(_guest), guestRank) << "nothing is recorded";

        // Settled once: neither report counts a second time.
        EXPECT_TRUE(Report(_host, host).is_null());
        EXPECT_TRUE(Report(_guest, guest).is_null());
        EXPECT_EQ(NumberAt(PostAs(_guest, "/battle/restart_check.php"), "nogame_flg"), 1);
    }
}

TEST_F(VersusResultTest, AResultThatAClientNeverCameBackForIsNotTheAnswerToItsNextBattle) {
    Begin();
    // The host's client waits for the guest's report, and is gone before it comes.
    EXPECT_TRUE(HasMember(Report(_host, kWin), "settle_wait"));
    EXPECT_EQ(NumberAt(Report(_guest, kLose), "result"), static_cast<int>(kLose));

    // In its next battle, its report waits for that battle's other player, not for the old result.
    Begin();
    const Json next = Report(_host, kLose);
    EXPECT_TRUE(HasMember(next, "settle_wait")) << next;
    EXPECT_EQ(NumberAt(Report(_guest, kWin), "result"), static_cast<int>(kWin));
    EXPECT_EQ(NumberAt(Report(_host, kLose), "result"), static_cast<int>(kLose));
}

TEST_F(VersusResultTest, AnEarlyWinAgainstAPlayerWhoPlaysOnGivesNeitherAWin) {
    Begin();
    const int64_t hostRank = RankOf(_host);
    // The cheat reports a win at once and leaves; its opponent plays on, and its own win comes much later.
    EXPECT_TRUE(HasMember(Report(_host, kWin), "settle_wait"));
    _hostLink.reset();
    Server().AdvanceClock(120);
    const Json honest = Report(_guest, kWin);
    EXPECT_EQ(NumberAt(honest, "no_result"), 1) << honest;
    EXPECT_EQ(NumberAt(Report(_host, kWin), "no_result"), 1);
    EXPECT_EQ(RankOf(_host), hostRank);
}

TEST_F(VersusResultTest, ABattleThatTheOtherNeverReachedCountsForNobody) {
    Begin(false);
    EXPECT_EQ(NumberAt(Report(_host, kWin), "no_result"), 1);
}

TEST_F(VersusResultTest, AWinOverAnOpponentWhoIsGoneForGoodStandsAndItsReturnGetsTheLoss) {
    Begin();
    _guestLink.reset();
    AwaitGone(_guest);
    // Its drop-out is learnt from the report; the win waits out its time to come back.
    EXPECT_TRUE(HasMember(Report(_host, kWin), "settle_wait"));
    Server().AdvanceClock(61);
    EXPECT_EQ(NumberAt(Report(_host, kWin), "result"), static_cast<int>(kWin));
    EXPECT_EQ(NumberAt(PostAs(_guest, "/battle/restart_check.php"), "end_flg"), 1);
    EXPECT_EQ(NumberAt(PostAs(_guest, "/battle/force_defeat.php"), "result"), static_cast<int>(kLose));
}

TEST_F(VersusResultTest, ABattleWhoseRoomIsGoneEndsAtOnceForBoth) {
    Begin();
    // Both links go at once, and neither drop-out reaches the server; then the room is forgotten, as a restart
    // of the server forgets all rooms.
    _hostLink.reset();
    _guestLink.reset();
    AwaitGone(_host);
    AwaitGone(_guest);
    Server().AdvanceClock(RoomRelay::kMaxEmptyTime + 1);
    for (const Identity* player : {&_host, &_guest}) {
        EXPECT_EQ(NumberAt(PostAs(*player, "/battle/restart_check.php"), "nogame_flg"), 1);
        EXPECT_EQ(TextAt(PostAs(*player, "/battle/login_check.php")["user_battle"], "room_id"), "");
    }
}

TEST_F(VersusResultTest, ADropOutThatNeverReachedTheServerIsTimedFromWhenItLearnsOfIt) {
    Begin();
    _hostLink.reset();
    AwaitGone(_host);
    EXPECT_EQ(TextAt(PostAs(_host, "/battle/restart_check.php"), "to_restart_flg"), "1");
    Server().AdvanceClock(kRestartLimitSeconds + 1);
    EXPECT_EQ(TextAt(PostAs(_host, "/battle/restart_check.php"), "to_restart_flg"), "0");
}

TEST_F(VersusResultTest, ADeckWithCardsThatThePlayerLacksCannotPlayOnline) {
    // It owns one copy fewer of the deck's first card than the deck holds.
    Server().With([&](Context& context) {
        Call call{context, context.db, context.Now(), Json::object()};
        Player player(call, _host.ownId);
        const int64_t cardId = player.Get(kUserDeck, 1).Int("id1");
        int64_t copies = 0;
        for (int slot = 1; slot <= 40; ++slot)
            copies += player.Get(kUserDeck, 1).Int(fmt::format("id{}", slot)) == cardId;
        player.Set(kUserCard, cardId, {{"num", copies - 1}});
    });
    EXPECT_TRUE(PostAs(_host, "/battle/matching.php",
                       {{"kind", static_cast<int>(BattleKind::kRank)},
                        {"deck_no", 1},
                        {"version", QvrPlayerSettings::GetApplicationVersion()}})
                    .is_null());
    EXPECT_FALSE(Match(_guest).is_null()) << "a deck that is owned plays";

    const std::string roomId =
        TextAt(PostAs(_host, "/battle/private/create_room.php", {{"password", ""}, {"is_watch", false}}), "room_id");
    ASSERT_FALSE(roomId.empty());
    EXPECT_TRUE(PostAs(_host, "/battle/private/set_deck_data.php", {{"deck_id", 1}}).is_null());
}

TEST_F(VersusResultTest, FinishedBattlesAreForgotten) {
    Begin();
    Report(_host, kWin);
    Report(_guest, kLose);
    const auto rows = [&] {
        return Server().With([&](Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE room_id = ?", _roomId)
                .value_or(0);
        });
    };
    ASSERT_EQ(rows(), 1);
    Server().AdvanceClock(3600);
    Match(NewPlayer());
    EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace veltrune::server
