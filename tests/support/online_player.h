#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/transport/server_profile.h"
#include "shared/php_define.h"

namespace veltrune {

/// One side of an online battle, played by a bot in a process of its own against a server that runs elsewhere.
struct OnlineSide {
    enum class Fault {
        kNone,
        /// The link falls silent during the side's own turn; the client must find its way back.
        kCutLink,
        /// The process dies, in the middle of a turn.
        kKill,
        /// The link falls silent during the side's own turn, and the side retires after its next move: the battle ends
        /// before the client can have noticed the silence.
        kCutLinkAndRetire,
        /// A modified client: in its own turn it reports a win to the server as if the battle were over, then
        /// retires, so that the other side wins.
        kForgeWinAndRetire,
        /// A modified client: in the other side's turn it says that the turn is over, then its game stops, as one
        /// held in a debugger would, and it never reports the battle.
        kForgeTurnEndAndFallSilent,
        /// A modified client: as the other side's turn begins, with the other there, it ends that turn for it, as if
        /// the other had been away until its time ran out.
        kForgeTurnAbort,
        /// A modified client: once it has played the three cards that a turn allows, it plays a fourth.
        kForgeFourthCard,
        /// In its own turn it thinks until its own time runs out, there all along but for a stall of `stallFrames`
        /// at its start.
        kOutthink,
        /// In its own turn, after `thinkFrames`, its game stops for good with its link open, as one held in a
        /// debugger.
        kFreeze,
    };
    enum class Start {
        /// From the home screen into the lobby and a match.
        kMatch,
        /// From the title, which offers the interrupted battle.
        kResume,
        /// Makes a private room that admits watchers, picks a deck and gets ready; after the battle it waits in the
        /// room until the guest is back.
        kPrivateHost,
        /// Enters the room of the friend in `kPrivateHost`, and does the same.
        kPrivateGuest,
    };

    /// The account: "uuid", "player_id", "support_id", "password".
    Json identity;
    BattleKind kind = BattleKind::kRank;
    int32_t seed = 1;
    /// Holds the device's data and the side's report.
    std::filesystem::path folder;
    Start start = Start::kMatch;
    Fault fault = Fault::kNone;
    /// The turn of the battle in which the fault strikes.
    int faultTurn = 3;
    /// A kill strikes in the other side's turn, which goes on without it, rather than in its own.
    bool isFaultInOtherTurn = false;
    /// The pace of its frames, quicker than a real screen's 16 ms, yet slow enough on one machine for the room's
    /// heartbeat to keep up.
    std::chrono::milliseconds frameTime{4};
    /// Once its own link has gone out, and while the other's is lost and the player not yet told, its frames come at
    /// a real screen's pace, so that what follows takes the time that a player would see.
    bool isRealPaceOnceAway = false;
    /// The journey runs the way back into the room out of its tries; without it a time-out is a fault.
    bool isTimeOutExpected = false;
    /// Frames that it waits before the first move of each turn of its own, as a player who thinks.
    int thinkFrames = 0;
    /// Whether it waits so before every move of its own turns, not only the first.
    bool isThinkingEachMove = false;
    /// The two sides of a private room tell each other here how far they are.
    std::filesystem::path meeting = {};
    /// When set, a private room's side waits at home until this file shows in the meeting folder.
    std::string startAfter = {};
    /// Battles that a side of `kMatch` plays one after the other, matching again from home after each.
    int battles = 1;
    /// Seconds by which the player sets the device's clock once the opening exchange is open.
    int64_t wallClockShift = 0;
    /// It leaves the opening exchange to its count, which agrees by itself at 0.
    bool isExchangeLeftToCount = false;
    /// The time of so many of the other side's frames, for which its game stops as a stopped process does: it steps
    /// none, and then its frame loop takes the time back in.
    int stallFrames = 0;
};

/// What a side wrote: the state of the battle at the start of each turn, and how it ended. A side that plays several
/// battles reports the last.
struct OnlineReport {
    /// By turn; the same text on both sides when their boards agree.
    std::map<int, std::string> turns;
    /// "win", "lose", "draw", "none" when the battle counted for nobody, or empty when the side did not see the end.
    std::string result;
    bool isKilled = false;
    /// The board at the moment of the kill, and once the resumed battle has caught up.
    std::string killedBoard;
    std::string resumedBoard;
    /// Its link was cut.
    bool isCut = false;
    /// As the side's client knows them after the result.
    int64_t rankId = 0;
    int64_t rankExp = 0;
    /// Both players were back in their private room after the battle.
    bool isBackInRoom = false;
    /// After the cut of `kCutLinkAndRetire`: the turn and the count of the last move before the side retired.
    bool hasRetired = false;
    int retiredTurn = 0;
    int retiredMethodCnt = 0;
    /// What reached the side of the other's moves, as (turn, count of the move in its turn), and its retirement.
    std::set<std::pair<int, int>> heardMoves;
    bool hasHeardRetire = false;
    /// Steady-clock milliseconds, which all processes share: the kill of the side, the first sight of the message
    /// that the other's link is lost, and the server's verdict on a battle that could not go on; 0 when not seen.
    int64_t killMs = 0;
    /// The last turn in which the side began to think before a move of its own.
    int thinkingTurn = 0;
    int64_t enemyLostMs = 0;
    bool isEnemyLostInOwnTurn = false;
    int64_t verdictMs = 0;
    /// The message that the way back into the room took too long.
    int64_t timeOutMs = 0;
    /// Where the verdict was given.
    std::string verdictScene;
    /// The side reached the home screen after the battle.
    bool isHome = false;
    /// When the side sent its forged move, and when the other side's refusal of it showed; 0 when not.
    int64_t forgedMs = 0;
    int64_t refusedMs = 0;
    /// The words of the verdict that the side was shown after a refusal.
    std::string verdictText;
    /// The other side ended this side's turn, saying it was away.
    bool hasHeardTurnAbort = false;
    /// The opening exchange: when its count began and ended, and the highest number it showed.
    int64_t exchangeStartMs = 0;
    int64_t exchangeEndMs = 0;
    int exchangeHighest = 0;
    /// When the side's game stopped for good.
    int64_t frozenMs = 0;
    /// Turns of the other's that ended while it was known to be away, with the time counted in each.
    std::map<int, float> awayTurnEnds;
    /// Errors the side logged, and what stopped it.
    std::vector<std::string> faults;

    static OnlineReport Read(const std::filesystem::path& folder);
};

/// The board of the running online battle as both players and their watchers see it: each side by its own id, its
/// slots counted from its own end, and the shared generator's state.
std::string DescribeOnlineBoard();

/// Starts this program again, as a process that plays the side and exits. It reads the side from its folder.
pid_t SpawnOnlineSide(const ServerProfile& profile, const OnlineSide& side);
/// In a process that `SpawnOnlineSide` started, plays the side and ends the process; elsewhere returns at once. A test
/// program does it before its first test; any other program must call it first thing in its `main`.
void PlayOnlineSideIfAsked();
/// Waits for the process; true when it exited normally.
bool AwaitOnlineSide(pid_t process);

}  // namespace veltrune
