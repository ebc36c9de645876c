#include <gtest/gtest.h>

#include <thread>

#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "server/player/versus_battles.h"
#include "support/local_game.h"
#include "support/online_player.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

using namespace std::chrono_literals;

/// Two players, each a process of its own, against one server.
class VersusJourneyTest : public testing::Test {
protected:
    struct Side {
        server::Identity identity;
        OnlineSide side;
    };

    Side NewSide(const std::string& name, int32_t seed) {
        const server::Identity identity =
            _game.Server().With([&](server::Context& context) { return CreateVeteran(context, name); });
        OnlineSide side{.identity = {{"uuid", identity.uuid},
                                     {"player_id", identity.playerId},
                                     {"support_id", identity.supportId},
                                     {"password", identity.password}},
                        .seed = seed,
                        .folder = _folder.Path() / name};
        return {identity, side};
    }

    pid_t Spawn(const OnlineSide& side) { return SpawnOnlineSide(_game.Server().Profile(), side); }

    /// The server's record of the players' battle: (host result, guest result), each 0 while unsettled.
    std::map<uint32_t, int64_t> Results() {
        return _game.Server().With([](server::Context& context) {
            std::map<uint32_t, int64_t> results;
            for (const Json& row : context.db.Rows("SELECT host_own_id, host_result, guest_own_id, guest_result FROM "
                                                   "versus_battle WHERE state IN (3, 4)")) {
                results[row["host_own_id"]] = row["host_result"];
                results[row["guest_own_id"]] = row["guest_result"];
            }
            return results;
        });
    }

    std::pair<int64_t, int64_t> ServerRank(uint32_t ownId) {
        return _game.Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, ownId};
            const server::Row rank = server::Player(call).Get(server::kUserRank);
            return std::pair{rank.Int("rank_id"), rank.Int("exp")};
        });
    }

    static void ExpectMirrored(const OnlineReport& a, const OnlineReport& b) {
        int compared = 0;
        for (const auto& [turn, board] : a.turns) {
            const auto other = b.turns.find(turn);
            if (other == b.turns.end()) continue;
            EXPECT_EQ(board, other->second) << "turn " << turn;
            ++compared;
        }
        EXPECT_GT(compared, 2);
    }

    TempFolder _folder{};
    LocalGame _game;
};

TEST_F(VersusJourneyTest, TwoPlayersMatchPlayToTheEndAndSeeOppositeResultsAndNewRanks) {
    Side host = NewSide("host", 11), guest = NewSide("guest", 12);
    const auto rankBefore = ServerRank(host.identity.ownId);
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));

    const OnlineReport a = OnlineReport::Read(host.side.folder), b = OnlineReport::Read(guest.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_THAT(b.faults, testing::IsEmpty());
    ExpectMirrored(a, b);

    const std::map<uint32_t, int64_t> results = Results();
    const int64_t hostResult = results.at(host.identity.ownId), guestResult = results.at(guest.identity.ownId);
    EXPECT_TRUE((hostResult == 1 && guestResult == 2) || (hostResult == 2 && guestResult == 1) ||
                (hostResult == 3 && guestResult == 3))
        << hostResult << " against " << guestResult;
    EXPECT_EQ(std::pair(a.rankId, a.rankExp), ServerRank(host.identity.ownId));
    EXPECT_EQ(std::pair(b.rankId, b.rankExp), ServerRank(guest.identity.ownId));
    const auto winner = hostResult == 1 ? ServerRank(host.identity.ownId) : ServerRank(guest.identity.ownId);
    if (hostResult != 3) EXPECT_GT(winner, rankBefore) << "the winner's points rise";
}

TEST_F(VersusJourneyTest, ACutLinkFindsItsWayBackAndBothBoardsStillAgree) {
    Side host = NewSide("host", 21), guest = NewSide("guest", 22);
    host.side.fault = OnlineSide::Fault::kCutLink;
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));

    const OnlineReport a = OnlineReport::Read(host.side.folder), b = OnlineReport::Read(guest.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_THAT(b.faults, testing::IsEmpty());
    EXPECT_TRUE(a.isCut);
    ExpectMirrored(a, b);
    const std::map<uint32_t, int64_t> results = Results();
    EXPECT_EQ(results.at(host.identity.ownId) + results.at(guest.identity.ownId), 3) << "a win and a loss";
}

}  // namespace
}  // namespace veltrune
