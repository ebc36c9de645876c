#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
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
        /// The process dies during the side's own turn.
        kKill,
    };
    enum class Start {
        /// From the home screen into the lobby and a match.
        kMatch,
        /// From the title, which offers the interrupted battle.
        kResume,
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
};

/// What a side wrote: the state of the battle at the start of each turn, and how it ended.
struct OnlineReport {
    /// By turn; the same text on both sides when their boards agree.
    std::map<int, std::string> turns;
    /// "win", "lose", "draw", or empty when the side did not see the end.
    std::string result;
    bool isKilled = false;
    /// Its link was cut.
    bool isCut = false;
    /// As the side's client knows them after the result.
    int64_t rankId = 0;
    int64_t rankExp = 0;
    /// Errors the side logged, and what stopped it.
    std::vector<std::string> faults;

    static OnlineReport Read(const std::filesystem::path& folder);
};

/// Forks a process that plays the side and exits. The caller's server must be idle while it forks.
pid_t SpawnOnlineSide(const ServerProfile& profile, const OnlineSide& side);
/// Waits for the process; true when it exited normally.
bool AwaitOnlineSide(pid_t process);

}  // namespace veltrune
