#include <fmt/format.h>

#include <functional>

#include "server/player/starting_state.h"
#include "server/room_relay.h"
#include "support/api_peer.h"
#include "support/game_test.h"
#include "support/relay_peer.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;
using enum ServerReturnCode;

constexpr int64_t kHour = 3600;
/// Longer than every wait below, and much shorter than the hour by which the machine's clock is set.
constexpr int64_t kWaitLength = 15 * 60 + 1;
constexpr int kMostTries = 40;

class WallClockTest;

/// Something that the server times: what brings it about, and whether it still holds.
struct Timed {
    const char* name;
    std::function<void(WallClockTest&)> start;
    std::function<bool(WallClockTest&)> holds;
};

/// How the machine's clock is set while it holds, and how much time then really passes.
struct Setting {
    const char* name;
    int64_t shift;
    int64_t passed;
    bool holds;
};

constexpr Setting kSettings[] = {
    {"Forward", kHour, 0, true},
    {"Back", -kHour, kWaitLength, false},
};

class WallClockTest : public GameTest, public testing::WithParamInterface<std::tuple<size_t, Setting>> {
public:
    WallClockTest() { Start(""); }

    Identity NewPlayer() {
        const Identity player = Server().With([](Context& context) { return CreateVeteran(context); });
        Server().Post("/user/pass_conf.php", {{"uuid", player.uuid}, {"password", "abc123"}});
        return player;
    }

    /// Sets the date as the machine's owner would, and not the time that passes.
    void ShiftWallClock(int64_t seconds) {
        Server().SetNow(Server().With([](Context& context) { return context.Now(); }) + seconds);
    }

    std::optional<Identity> player;
    std::optional<RelayPeer> peer;
};

std::string CheckTransfer(const Identity& player, const std::string& password) {
    const ApiPeer::Reply reply =
        ApiPeer().Call("/transfer/check.php", {{"player_id", player.playerId}, {"password", password}});
    return reply.code == kSuccess ? TextAt(reply.payload, "match") : reply.text;
}

bool IsRegistrationHeld() { return ApiPeer().Call("/user/regist_conf.php", {}).code == kMainte; }

bool IsRoomKept(RelayPeer& peer) {
    peer.Send({{"op", "join"}, {"room", "timed"}});
    peer.Send({{"op", "sync"}});
    EXPECT_FALSE(peer.Await("synced").is_null());
    const bool isJoined = !peer.Await("joined", 10ms).is_null();
    if (isJoined) {
        peer.Send({{"op", "leave"}});
        peer.Send({{"op", "sync"}});
        EXPECT_FALSE(peer.Await("synced").is_null());
    }
    return isJoined;
}

const Timed kTimed[] = {
    {"TransferGuessLock",
     [](WallClockTest& test) {
         test.player = test.NewPlayer();
         for (int guess = 0; guess < kMostTries; ++guess) {
             if (CheckTransfer(*test.player, "wrong") != "0") return;
         }
         FAIL() << "wrong guesses never held the right one back";
     },
     [](WallClockTest& test) { return CheckTransfer(*test.player, "abc123") != "1"; }},
    {"RegistrationWait",
     [](WallClockTest&) {
         for (int made = 0; made < kMostTries; ++made) {
             if (IsRegistrationHeld()) return;
         }
         FAIL() << "registrations were never held back";
     },
     [](WallClockTest&) { return IsRegistrationHeld(); }},
    {"EmptyRoomLife",
     [](WallClockTest& test) {
         test.player = test.NewPlayer();
         test.Server().With([&](Context& context) { context.Service<RoomRelay>().Admit("timed", test.player->ownId); });
         RelayPeer& peer = test.peer.emplace(*test.player);
         ASSERT_FALSE(peer.Await("lobby").is_null());
         peer.Send({{"op", "create"}, {"room", "timed"}, {"ttl", 180000}});
         ASSERT_FALSE(peer.Await("created").is_null());
         peer.Send({{"op", "leave"}});
         peer.Send({{"op", "sync"}});
         ASSERT_FALSE(peer.Await("synced").is_null());
     },
     [](WallClockTest& test) { return IsRoomKept(*test.peer); }},
};

// A clock set forward used to end a lock or a room's life at once, and one set back to make them last an hour longer.
TEST_P(WallClockTest, WhatTheServerTimesGoesByTheTimeThatPassesAndNotByTheDate) {
    const Timed& timed = kTimed[std::get<0>(GetParam())];
    const Setting& setting = std::get<1>(GetParam());
    timed.start(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(timed.holds(*this)) << "before the clock is set";
    ShiftWallClock(setting.shift);
    Server().AdvanceClock(setting.passed);
    EXPECT_EQ(timed.holds(*this), setting.holds);
}

INSTANTIATE_TEST_SUITE_P(Each, WallClockTest,
                         testing::Combine(testing::Range<size_t>(0, std::size(kTimed)), testing::ValuesIn(kSettings)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", kTimed[std::get<0>(info.param)].name,
                                                std::get<1>(info.param).name);
                         });

}  // namespace
}  // namespace veltrune::server
