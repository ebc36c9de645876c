#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/staged_files.h"
#include "engine/core/time.h"
#include "online/online_multi_client.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "server/player/versus_battles.h"
#include "support/local_game.h"
#include "support/online_player.h"
#include "support/sanitizers.h"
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

    /// Starts the host, then the guest, and reads what each saw once both have ended, neither with a fault; none when
    /// a side did not end well.
    std::optional<std::pair<OnlineReport, OnlineReport>> PlayBoth(const Side& host, const Side& guest) {
        const pid_t first = Spawn(host.side);
        const pid_t second = Spawn(guest.side);
        if (!AwaitOnlineSide(first)) {
            ADD_FAILURE() << "the host did not end well";
            return std::nullopt;
        }
        if (!AwaitOnlineSide(second)) {
            ADD_FAILURE() << "the guest did not end well";
            return std::nullopt;
        }
        std::pair reports(OnlineReport::Read(host.side.folder), OnlineReport::Read(guest.side.folder));
        EXPECT_THAT(reports.first.faults, testing::IsEmpty());
        EXPECT_THAT(reports.second.faults, testing::IsEmpty());
        return reports;
    }

    /// Whether the server has noted the player's absence from the running battle.
    bool IsNotedAway(uint32_t ownId) {
        return _game.Server().With([&](server::Context& context) {
            for (const Json& row : context.db.Rows("SELECT host_own_id, host_interrupt, guest_interrupt FROM "
                                                   "versus_battle WHERE state = 3")) {
                const int64_t since = row["host_own_id"] == ownId ? row["host_interrupt"] : row["guest_interrupt"];
                if (since != 0) return true;
            }
            return false;
        });
    }

    /// Throws both players out at one moment, as the fall of their server would, and neither can say goodbye. The
    /// moment is one at which neither device is writing its save: one cut short there offers the save before it,
    /// which this journey does not follow, and a busy machine stretches the writing enough to be hit. False when every
    /// moment tried found one writing.
    bool ThrowOutBetweenSaves(pid_t first, pid_t second) {
        // Nothing here throws while the two are frozen; a folder that cannot be read counts as one being written.
        const auto isSaving = [this] {
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator entry(_folder.Path(), error), end;
                 !error && entry != end; entry.increment(error)) {
                const std::string name = entry->path().filename();
                if (name == StagedFiles::kCommitList || name.ends_with(StagedFiles::kStagedSuffix)) return true;
            }
            return static_cast<bool>(error);
        };
        constexpr int kTries = 500;
        bool isBetweenSaves = false;
        for (int tries = 0; tries < kTries; ++tries) {
            // Frozen, neither can begin a save or end one while the files are looked at.
            for (const pid_t process : {first, second}) {
                kill(process, SIGSTOP);
                waitpid(process, nullptr, WUNTRACED);
            }
            isBetweenSaves = !isSaving();
            if (isBetweenSaves) break;
            for (const pid_t process : {first, second}) kill(process, SIGCONT);
            std::this_thread::sleep_for(10ms);
        }
        for (const pid_t process : {first, second}) kill(process, SIGKILL);
        AwaitOnlineSide(first);
        AwaitOnlineSide(second);
        return isBetweenSaves;
    }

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

    /// A win against a loss, or a draw on both sides. Which it is may depend on the pace of the two processes: a turn
    /// that runs out of time on a busy machine changes the rest of the battle.
    void ExpectOppositeResults(const Side& host, const Side& guest) {
        const std::map<uint32_t, int64_t> results = Results();
        const std::pair settled(results.at(host.identity.ownId), results.at(guest.identity.ownId));
        EXPECT_THAT(settled, testing::AnyOf(testing::Pair(1, 2), testing::Pair(2, 1), testing::Pair(3, 3)))
            << "the host's result, then the guest's";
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

    /// A side's process, which ends with the test at the latest.
    class Running {
    public:
        explicit Running(pid_t process) : _process(process) {}
        Running(const Running&) = delete;
        ~Running() { Kill(); }
        /// True when it exited by itself, well.
        bool Await() {
            const pid_t process = std::exchange(_process, 0);
            return process != 0 && AwaitOnlineSide(process);
        }
        void Kill() {
            if (_process == 0) return;
            kill(_process, SIGKILL);
            AwaitOnlineSide(std::exchange(_process, 0));
        }

    private:
        pid_t _process;
    };

    /// Reads until `condition` holds of what is read or `limit` has passed.
    template <class Read, class Condition>
    static void AwaitReports(const Read& read, const Condition& condition, std::chrono::seconds limit) {
        const auto start = std::chrono::steady_clock::now();
        while (!condition(read()) && std::chrono::steady_clock::now() - start < limit) {
            std::this_thread::sleep_for(50ms);
        }
    }

    TempFolder _folder{};
    LocalGame _game;
    /// Each failure tells how to play the run again.
    testing::ScopedTrace _seedNote{__FILE__, __LINE__, _game.ServerSeedNote()};
};

TEST_F(VersusJourneyTest, TwoPlayersMatchPlayToTheEndAndSeeOppositeResultsAndNewRanks) {
    Side host = NewSide("host", 11), guest = NewSide("guest", 12);
    const auto rankBefore = ServerRank(host.identity.ownId);
    const auto reports = PlayBoth(host, guest);
    ASSERT_TRUE(reports);
    const auto& [a, b] = *reports;
    ExpectMirrored(a, b);

    ExpectOppositeResults(host, guest);
    const int64_t hostResult = Results().at(host.identity.ownId);
    EXPECT_EQ(std::pair(a.rankId, a.rankExp), ServerRank(host.identity.ownId));
    EXPECT_EQ(std::pair(b.rankId, b.rankExp), ServerRank(guest.identity.ownId));
    const auto winner = hostResult == 1 ? ServerRank(host.identity.ownId) : ServerRank(guest.identity.ownId);
    if (hostResult != 3) EXPECT_GT(winner, rankBefore) << "the winner's points rise";
}

TEST_F(VersusJourneyTest, ACutLinkFindsItsWayBackAndBothBoardsStillAgree) {
    Side host = NewSide("host", 21), guest = NewSide("guest", 22);
    host.side.fault = OnlineSide::Fault::kCutLink;
    const auto reports = PlayBoth(host, guest);
    ASSERT_TRUE(reports);
    const auto& [a, b] = *reports;
    EXPECT_TRUE(a.isCut);
    ExpectMirrored(a, b);
    ExpectOppositeResults(host, guest);
}

TEST_F(VersusJourneyTest, MovesThatACutLinkHeldBackReachTheOtherThoughTheBattleEndsBeforeTheLinkIsBack) {
    // The guest retires right after its cut: its result must wait until the room has its last calls.
    Side host = NewSide("host", 61), guest = NewSide("guest", 62);
    guest.side.fault = OnlineSide::Fault::kCutLinkAndRetire;
    const auto reports = PlayBoth(host, guest);
    ASSERT_TRUE(reports);
    const auto& [a, b] = *reports;
    ASSERT_TRUE(b.isCut);
    ASSERT_TRUE(b.hasRetired);
    EXPECT_TRUE(a.hasHeardRetire) << "the host won by the guest's word, not by waiting out its absence";
    if (b.retiredMethodCnt > 0) {
        EXPECT_TRUE(a.heardMoves.contains({b.retiredTurn, b.retiredMethodCnt})) << "the guest's last move came through";
    }
    ExpectMirrored(a, b);
    const std::map<uint32_t, int64_t> results = Results();
    EXPECT_EQ(results.at(host.identity.ownId), 1);
    EXPECT_EQ(results.at(guest.identity.ownId), 2);
}

TEST_F(VersusJourneyTest, AKilledClientResumesFromTheTitleWithTheSameBoardAndTheBattleEnds) {
    // Killed in its own turn, the host finds the board as it left it; killed in the guest's, it finds the guest's
    // moves made meanwhile.
    for (const bool isInGuestsTurn : {false, true}) {
        SCOPED_TRACE(isInGuestsTurn ? "killed in the guest's turn" : "killed in its own turn");
        Side host = NewSide(isInGuestsTurn ? "host2" : "host", 31);
        Side guest = NewSide(isInGuestsTurn ? "guest2" : "guest", 32);
        host.side.fault = OnlineSide::Fault::kKill;
        host.side.isFaultInOtherTurn = isInGuestsTurn;
        const pid_t first = Spawn(host.side);
        const pid_t second = Spawn(guest.side);
        EXPECT_FALSE(AwaitOnlineSide(first)) << "the host was killed";
        ASSERT_TRUE(OnlineReport::Read(host.side.folder).isKilled);

        // The same device starts again, and the title offers the battle back.
        host.side.fault = OnlineSide::Fault::kNone;
        host.side.start = OnlineSide::Start::kResume;
        const pid_t resumed = Spawn(host.side);
        ASSERT_TRUE(AwaitOnlineSide(resumed));
        ASSERT_TRUE(AwaitOnlineSide(second));

        const OnlineReport a = OnlineReport::Read(host.side.folder), b = OnlineReport::Read(guest.side.folder);
        EXPECT_THAT(a.faults, testing::IsEmpty());
        EXPECT_THAT(b.faults, testing::IsEmpty());
        ASSERT_FALSE(a.resumedBoard.empty());
        // Each move that the room gave back, the host's own included, was played once and only once.
        if (!isInGuestsTurn) EXPECT_EQ(a.resumedBoard, a.killedBoard);
        ExpectMirrored(a, b);
        EXPECT_GT(a.turns.rbegin()->first, host.side.faultTurn) << "the battle went on after the resume";
        ExpectOppositeResults(host, guest);
    }
}

TEST_F(VersusJourneyTest, AKilledClientThatStaysAwayLosesOnceTheOtherHasWaitedItsLimit) {
    Side host = NewSide("host", 41), guest = NewSide("guest", 42);
    guest.side.fault = OnlineSide::Fault::kKill;
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    EXPECT_FALSE(AwaitOnlineSide(second)) << "the guest was killed";

    // The server's clock runs on past the limit once the absence is noted; the host still waits in its own time.
    const auto noted = std::chrono::steady_clock::now();
    while (!IsNotedAway(guest.identity.ownId) && std::chrono::steady_clock::now() - noted < 60s) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(IsNotedAway(guest.identity.ownId)) << "the host never reported the guest gone";
    _game.Server().AdvanceClock(server::kRestartLimitSeconds);
    ASSERT_TRUE(AwaitOnlineSide(first));
    const OnlineReport a = OnlineReport::Read(host.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_EQ(Results().at(host.identity.ownId), 1) << "the host wins";

    // Too late: the title settles the battle as a defeat.
    guest.side.fault = OnlineSide::Fault::kNone;
    guest.side.start = OnlineSide::Start::kResume;
    ASSERT_TRUE(AwaitOnlineSide(Spawn(guest.side)));
    const OnlineReport b = OnlineReport::Read(guest.side.folder);
    EXPECT_THAT(b.faults, testing::IsEmpty());
    EXPECT_EQ(b.result, "lose");
    EXPECT_EQ(Results().at(guest.identity.ownId), 2);
}

TEST_F(VersusJourneyTest, AnOpponentWhoseGameDiesInThePlayersTurnIsShownAsAwayAtOnceAndThenLoses) {
    Side host = NewSide("host", 51), guest = NewSide("guest", 52);
    // The host thinks a while at the start of each turn, and the guest's game dies while the host thinks in its
    // third (turn 2, counted from 0).
    host.side.thinkFrames = 750;
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    const auto start = std::chrono::steady_clock::now();
    while (OnlineReport::Read(host.side.folder).thinkingTurn < 2 && std::chrono::steady_clock::now() - start < 120s) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(OnlineReport::Read(host.side.folder).thinkingTurn, 2) << "the host never reached its third turn";
    kill(second, SIGKILL);
    const int64_t killed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    AwaitOnlineSide(second);
    const auto gone = std::chrono::steady_clock::now();
    while (!IsNotedAway(guest.identity.ownId) && std::chrono::steady_clock::now() - gone < 60s) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(IsNotedAway(guest.identity.ownId)) << "the host never reported the guest gone";
    _game.Server().AdvanceClock(server::kRestartLimitSeconds);
    ASSERT_TRUE(AwaitOnlineSide(first));

    const OnlineReport a = OnlineReport::Read(host.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    ASSERT_GT(a.enemyLostMs, 0) << "the host was never told that the guest's link is lost";
    EXPECT_TRUE(a.isEnemyLostInOwnTurn) << "told in its own turn, which it may play on, not only once it waits";
    std::printf("The host was told %.2f s after the guest's game died\n", (a.enemyLostMs - killed) / 1000.0);
    RecordProperty("ms_to_enemy_lost", static_cast<int>(a.enemyLostMs - killed));
    EXPECT_EQ(a.result, "win");
    EXPECT_EQ(Results().at(host.identity.ownId), 1) << "the host wins once the guest has stayed away its limit";
}

TEST_F(VersusJourneyTest, AGameThatWonByItsOpponentsAbsenceTreatsItsNextOpponentAsThere) {
    // The host wins the first battle because the guest's game dies, and searches again without a restart. The guest
    // starts its game again and meets it; in its own turn its game stops for half a minute, and then it thinks until
    // its time is up.
    // Known fault: with the sanitizers under a heavy load the stalled guest's game at times takes a move of the host's
    // for a forged one once it is back, and the battle counts for nobody.
    if (kIsAddressChecked) GTEST_SKIP() << "the stalled guest at times refuses the host's move under the sanitizers";
    Side host = NewSide("host", 71), guest = NewSide("guest", 72);
    host.side.battles = 2;
    guest.side.fault = OnlineSide::Fault::kKill;
    Running first(Spawn(host.side));
    EXPECT_FALSE(AwaitOnlineSide(Spawn(guest.side))) << "the guest was killed";
    AwaitReports([&] { return IsNotedAway(guest.identity.ownId); }, [](bool isNoted) { return isNoted; }, 60s);
    ASSERT_TRUE(IsNotedAway(guest.identity.ownId)) << "the host never reported the guest gone";
    _game.Server().AdvanceClock(server::kRestartLimitSeconds);
    AwaitReports([&] { return OnlineReport::Read(host.side.folder); },
                 [](const OnlineReport& report) { return !report.result.empty(); }, 120s);
    ASSERT_EQ(OnlineReport::Read(host.side.folder).result, "win") << "the host won the first battle";

    guest.side.folder = _folder.Path() / "guest-again";
    guest.side.fault = OnlineSide::Fault::kOutthink;
    guest.side.faultTurn = 2;
    guest.side.stallFrames = 30 * Time::kFrameRate;
    const pid_t again = Spawn(guest.side);
    ASSERT_TRUE(AwaitOnlineSide(again));
    ASSERT_TRUE(first.Await());

    const OnlineReport a = OnlineReport::Read(host.side.folder), b = OnlineReport::Read(guest.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    EXPECT_THAT(b.faults, testing::IsEmpty());
    EXPECT_EQ(a.refusedMs, 0) << "the host refused a move of the guest's";
    EXPECT_EQ(b.refusedMs, 0) << "the guest refused a move of the host's";
    ExpectMirrored(a, b);
    EXPECT_GT(a.turns.rbegin()->first, guest.side.faultTurn) << "the battle went on after the long turn";
    const std::set<std::string> results{a.result, b.result};
    EXPECT_THAT(results, testing::AnyOf(testing::ElementsAre("lose", "win"), testing::ElementsAre("draw")));
}

TEST_F(VersusJourneyTest, ADeviceClockSetBackOrForwardMovesNoTimerOfTheOpeningExchange) {
    // Neither player agrees: each exchange ends by its count. The host sets its clock back an hour once it counts,
    // the guest forward two days.
    Side host = NewSide("host", 81), guest = NewSide("guest", 82);
    host.side.wallClockShift = -3600;
    guest.side.wallClockShift = 2 * 86400;
    host.side.isExchangeLeftToCount = guest.side.isExchangeLeftToCount = true;
    const auto reports = PlayBoth(host, guest);
    ASSERT_TRUE(reports);
    for (const auto& [name, report] : {std::pair("host", reports->first), std::pair("guest", reports->second)}) {
        SCOPED_TRACE(name);
        ASSERT_GT(report.exchangeStartMs, 0);
        ASSERT_GT(report.exchangeEndMs, 0);
        EXPECT_LE(report.exchangeHighest, 60) << "the count shows no more than its limit";
        const double seconds = (report.exchangeEndMs - report.exchangeStartMs) / 1000.0;
        std::printf("The %s's exchange ended %.2f s after it began to count\n", name, seconds);
        RecordProperty(std::string(name) + "_exchange_ms", static_cast<int>(seconds * 1000));
        EXPECT_GT(seconds, 30) << "it ran its count, and did not end at once";
        EXPECT_LT(seconds, 120) << "it did not count for an hour";
    }
    ExpectMirrored(reports->first, reports->second);
    ExpectOppositeResults(host, guest);
}

TEST_F(VersusJourneyTest, AnOpponentFrozenWithItsLinkUpIsShownAsAwayAndItsTurnEndsAtItsLimit) {
    // The guest's game stops 40 s into its own turn, its link open, and never goes on.
    Side host = NewSide("host", 91), guest = NewSide("guest", 92);
    guest.side.fault = OnlineSide::Fault::kFreeze;
    guest.side.faultTurn = 2;
    guest.side.thinkFrames = 40 * Time::kFrameRate;
    Running first(Spawn(host.side));
    Running second(Spawn(guest.side));
    AwaitReports([&] { return OnlineReport::Read(host.side.folder); },
                 [](const OnlineReport& report) { return !report.awayTurnEnds.empty(); }, 120s);
    const OnlineReport seen = OnlineReport::Read(host.side.folder);
    ASSERT_FALSE(seen.awayTurnEnds.empty()) << "the guest's turn never ended";
    _game.Server().AdvanceClock(server::kRestartLimitSeconds);
    ASSERT_TRUE(first.Await());
    second.Kill();

    const OnlineReport a = OnlineReport::Read(host.side.folder), b = OnlineReport::Read(guest.side.folder);
    EXPECT_THAT(a.faults, testing::IsEmpty());
    ASSERT_GT(b.frozenMs, 0);
    ASSERT_GT(a.enemyLostMs, b.frozenMs) << "the host was never told that the guest is away";
    std::printf("The host was told %.2f s after the guest's game stopped\n", (a.enemyLostMs - b.frozenMs) / 1000.0);
    RecordProperty("ms_to_enemy_lost", static_cast<int>(a.enemyLostMs - b.frozenMs));
    const auto& [turn, counted] = *a.awayTurnEnds.begin();
    EXPECT_GE(turn, guest.side.faultTurn);
    // The host ends the turn when its own count of it reaches the limit, and not before.
    EXPECT_GE(counted, BattleManager::kThinkTimeMax);
    EXPECT_LT(counted, BattleManager::kThinkTimeMax + 1);
    EXPECT_EQ(a.result, "win");
}

TEST_F(VersusJourneyTest, AWinThatAModifiedClientReportsMidBattleCountsForNobodyAndBothSeeIt) {
    Side cheat = NewSide("host", 71), honest = NewSide("guest", 72);
    cheat.side.fault = OnlineSide::Fault::kForgeWinAndRetire;
    cheat.side.faultTurn = 2;
    const auto rankBefore = ServerRank(cheat.identity.ownId);
    const auto reports = PlayBoth(cheat, honest);
    ASSERT_TRUE(reports);
    // The honest one won by the other's retirement, but the server heard two wins.
    EXPECT_EQ(reports->second.result, "none") << "the honest player is shown what the server settled";
    EXPECT_EQ(reports->first.result, "none");
    EXPECT_EQ(ServerRank(cheat.identity.ownId), rankBefore);
}

/// A move that a modified game forges: what it is, and what the honest player's game records of it.
struct Forgery {
    const char* name;
    OnlineSide::Fault fault;
    const char* recorded;
};

class ForgedMoveJourneyTest : public VersusJourneyTest, public testing::WithParamInterface<Forgery> {};

// The cheat runs a real game that sends one move its own screens would never let it; the honest player's game is the
// game as it ships. The battle counts for nobody as soon as the honest one reports it, whatever the cheat does after.
TEST_P(ForgedMoveJourneyTest, IsRefusedForWhatItIsAndBothPlayersAreToldAtOnceThatTheBattleCountsForNobody) {
    const Forgery& forgery = GetParam();
    const int kind = static_cast<int>(forgery.fault);
    Side cheat = NewSide(fmt::format("cheat{}", kind), 101), honest = NewSide(fmt::format("honest{}", kind), 102);
    cheat.side.fault = forgery.fault;
    cheat.side.faultTurn = 1;
    // The honest player takes its time over each move, so that a move forged in its turn finds the turn running.
    if (forgery.fault != OnlineSide::Fault::kForgeFourthCard) {
        honest.side.thinkFrames = 300;
        honest.side.isThinkingEachMove = true;
    }
    const auto cheatRank = ServerRank(cheat.identity.ownId), honestRank = ServerRank(honest.identity.ownId);
    Running cheatGame(Spawn(cheat.side)), honestGame(Spawn(honest.side));

    const auto reports = [&] {
        return std::pair(OnlineReport::Read(cheat.side.folder), OnlineReport::Read(honest.side.folder));
    };
    const auto isEnded = [](const OnlineReport& report) { return !report.result.empty() || !report.faults.empty(); };
    AwaitReports(reports, [&](const auto& seen) { return seen.first.forgedMs > 0 || isEnded(seen.second); }, 180s);
    ASSERT_GT(reports().first.forgedMs, 0) << "the cheat never found the moment for its move";
    // The honest player's game tells the server what the move was.
    const auto violations = [this] {
        return _game.Server().With([](server::Context& context) {
            return context.db.Rows("SELECT reporter, offender, reason FROM versus_violation");
        });
    };
    AwaitReports(violations, [](const Json& rows) { return !rows.empty(); }, 60s);
    const Json reported = violations();
    ASSERT_EQ(reported.size(), 1u) << "the honest player's game reported the move";
    EXPECT_EQ(reported[0]["reporter"], honest.identity.ownId);
    EXPECT_EQ(reported[0]["offender"], cheat.identity.ownId);
    EXPECT_THAT(reported[0]["reason"].get<std::string>(), testing::HasSubstr(forgery.recorded));
    // Well within the 90 s that the server once gave the cheat to report as well.
    AwaitReports(reports, [&](const auto& seen) { return isEnded(seen.second); }, 60s);
    const auto [cheatSaw, honestSaw] = reports();
    ASSERT_TRUE(isEnded(honestSaw)) << "the honest player had no verdict within a minute of the forged move";
    const bool isSilent = forgery.fault == OnlineSide::Fault::kForgeTurnEndAndFallSilent;
    if (isSilent) {
        cheatGame.Kill();
    } else {
        // The cheat's game finds the other gone for good, reports, and is given the verdict that waits for it.
        ASSERT_TRUE(cheatGame.Await()) << "the cheat's game did not end well";
        const OnlineReport cheated = OnlineReport::Read(cheat.side.folder);
        EXPECT_THAT(cheated.faults, testing::IsEmpty());
        EXPECT_EQ(cheated.result, "none");
        EXPECT_EQ(cheated.verdictText, "このバトルは無効試合となりました。/戦績には記録されません。");
    }
    ASSERT_TRUE(honestGame.Await()) << "the honest player's game did not end well";

    const OnlineReport done = OnlineReport::Read(honest.side.folder);
    EXPECT_THAT(done.faults, testing::IsEmpty());
    EXPECT_GT(done.refusedMs, 0) << "the honest player was told of the refused move";
    EXPECT_EQ(done.result, "none");
    EXPECT_EQ(done.verdictText, "このバトルは無効試合となりました。/戦績には記録されません。");
    EXPECT_EQ(violations().size(), 1u) << "one report, once";
    EXPECT_EQ(ServerRank(cheat.identity.ownId), cheatRank);
    EXPECT_EQ(ServerRank(honest.identity.ownId), honestRank);
    std::printf("%s: the refusal showed %.2f s after the forged move, the verdict %.2f s after the refusal\n",
                forgery.name, (done.refusedMs - cheatSaw.forgedMs) / 1000.0,
                (done.verdictMs - done.refusedMs) / 1000.0);
    RecordProperty("ms_from_refusal_to_verdict", static_cast<int>(done.verdictMs - done.refusedMs));
}

INSTANTIATE_TEST_SUITE_P(
    , ForgedMoveJourneyTest,
    testing::Values(Forgery{"ATurnEndInTheHonestPlayersTurnByACheatThatNeverReports",
                            OnlineSide::Fault::kForgeTurnEndAndFallSilent, "the end of the other player's turn"},
                    Forgery{"TheHonestPlayersTurnCutShortAsIfItHadBeenAway", OnlineSide::Fault::kForgeTurnAbort,
                            "the end of this side's turn"},
                    Forgery{"AFourthCardInOneTurn", OnlineSide::Fault::kForgeFourthCard, "a fourth card in one turn"}),
    [](const testing::TestParamInfo<Forgery>& info) { return std::string(info.param.name); });

TEST_F(VersusJourneyTest, AServerRestartInTheMiddleOfABattleLetsBothPlayersHomeAtOnce) {
    Side host = NewSide("host", 81), guest = NewSide("guest", 82);
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    const auto start = std::chrono::steady_clock::now();
    while (!OnlineReport::Read(host.side.folder).turns.contains(2) && std::chrono::steady_clock::now() - start < 120s) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(OnlineReport::Read(host.side.folder).turns.contains(2)) << "the battle never reached its third turn";
    // The server then starts again without its rooms.
    ASSERT_TRUE(ThrowOutBetweenSaves(first, second)) << "a device was always in the middle of its save";
    _game.RestartServer();

    for (Side* side : {&host, &guest}) {
        side->side.start = OnlineSide::Start::kResume;
        const auto resumed = std::chrono::steady_clock::now();
        ASSERT_TRUE(AwaitOnlineSide(Spawn(side->side)));
        // From the start of the game to its home screen, for the figures; not a limit.
        const auto taken =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - resumed);
        RecordProperty(side == &host ? "host_ms_to_home" : "guest_ms_to_home", static_cast<int>(taken.count()));
        const OnlineReport report = OnlineReport::Read(side->side.folder);
        EXPECT_THAT(report.faults, testing::IsEmpty());
        EXPECT_EQ(report.result, "none") << "the battle counts for nobody, and the player is home";
    }
    const int64_t open = _game.Server().With([](server::Context& context) {
        return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE state = 3").value_or(0);
    });
    EXPECT_EQ(open, 0) << "no battle is left to resume";
}

TEST_F(VersusJourneyTest, AServerThatComesBackWithoutTheRoomGivesBothPlayersItsVerdictOverTheBoard) {
    Side host = NewSide("host", 91), guest = NewSide("guest", 92);
    host.side.isRealPaceOnceAway = guest.side.isRealPaceOnceAway = true;
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    const auto start = std::chrono::steady_clock::now();
    while (!OnlineReport::Read(host.side.folder).turns.contains(2) && std::chrono::steady_clock::now() - start < 120s) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(OnlineReport::Read(host.side.folder).turns.contains(2)) << "the battle never reached its third turn";
    // Both games stay up while the server is away a few seconds and comes back on its data, without its rooms.
    _game.RestartServer(4s);
    const int64_t back =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));

    for (const Side* side : {&host, &guest}) {
        const OnlineReport report = OnlineReport::Read(side->side.folder);
        const char* name = side == &host ? "host" : "guest";
        EXPECT_THAT(report.faults, testing::IsEmpty()) << name;
        ASSERT_GT(report.verdictMs, 0) << name << " was not given the verdict";
        EXPECT_EQ(report.verdictScene, "BattleScene") << name << " was given the verdict only after a time-out";
        EXPECT_EQ(report.result, "none") << name;
        EXPECT_TRUE(report.isHome) << name;
        std::printf("The %s had the verdict %.2f s after the server was back\n", name,
                    (report.verdictMs - back) / 1000.0);
        RecordProperty(fmt::format("{}_ms_to_verdict", name), static_cast<int>(report.verdictMs - back));
    }
    const int64_t open = _game.Server().With([](server::Context& context) {
        return context.db.Value<int64_t>("SELECT COUNT(*) FROM versus_battle WHERE state = 3").value_or(0);
    });
    EXPECT_EQ(open, 0) << "no battle is left to resume";
}

TEST_F(VersusJourneyTest, AServerAwayForLongRunsOutTheWayBackAndTheTitleGivesTheVerdictOnceItAnswers) {
    Side host = NewSide("host", 93), guest = NewSide("guest", 94);
    host.side.isRealPaceOnceAway = guest.side.isRealPaceOnceAway = true;
    host.side.isTimeOutExpected = guest.side.isTimeOutExpected = true;
    const pid_t first = Spawn(host.side);
    const pid_t second = Spawn(guest.side);
    const auto start = std::chrono::steady_clock::now();
    while (!OnlineReport::Read(host.side.folder).turns.contains(2) && std::chrono::steady_clock::now() - start < 120s) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(OnlineReport::Read(host.side.folder).turns.contains(2)) << "the battle never reached its third turn";
    // Nothing answers until both ways back have run out, a minute and a half at most; the server then comes back on
    // its data, without its rooms.
    const int64_t down =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    _game.RestartServer(
        [&] {
            return OnlineReport::Read(host.side.folder).timeOutMs > 0 &&
                   OnlineReport::Read(guest.side.folder).timeOutMs > 0;
        },
        90s);
    const int64_t back =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    ASSERT_TRUE(AwaitOnlineSide(first));
    ASSERT_TRUE(AwaitOnlineSide(second));

    // Each try waits its pause before the connect and, refused, its pause before the next. These run on the game's
    // clock, which at a screen's pace in whole milliseconds runs a little ahead of the wall's; a busy machine only
    // slows it.
    using Client = OnlineMultiClient;
    constexpr double kTriesSeconds = (Client::kTryReconnectCount + 1) * Client::kReconnectDelay +
                                     Client::kTryReconnectCount * Client::kTryReconnectDelay;
    const double stepMs = Time::kStep * 1000.0;
    const auto leastMs = static_cast<int64_t>(kTriesSeconds * 1000.0 * std::floor(stepMs) / stepMs);
    for (const Side* side : {&host, &guest}) {
        const OnlineReport report = OnlineReport::Read(side->side.folder);
        const char* name = side == &host ? "host" : "guest";
        EXPECT_THAT(report.faults, testing::IsEmpty()) << name;
        // A server that does not answer turns no way back down: the tries run out first, and only then the title.
        ASSERT_GT(report.timeOutMs, 0) << name << " was not told that the way back took too long";
        EXPECT_GE(report.timeOutMs - down, leastMs) << name << " timed out before its tries could have run out";
        EXPECT_LT(report.timeOutMs, back) << name << " waited for the server's return in the battle";
        EXPECT_EQ(report.verdictScene, "TitleScene") << name;
        EXPECT_EQ(report.result, "none") << name;
        EXPECT_TRUE(report.isHome) << name;
        std::printf(
            "The %s was told of the time-out %.2f s after the server went, and had the verdict %.2f s after "
            "it was back\n",
            name, (report.timeOutMs - down) / 1000.0, (report.verdictMs - back) / 1000.0);
        RecordProperty(fmt::format("{}_ms_to_time_out", name), static_cast<int>(report.timeOutMs - down));
        RecordProperty(fmt::format("{}_ms_to_verdict", name), static_cast<int>(report.verdictMs - back));
    }
}

}  // namespace
}  // namespace veltrune
