#pragma once

#include <fmt/format.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/log_text.h"

namespace veltrune::server {

/// How the log names a peer: "player 12 at 192.0.2.7" once its player is known, else its address; "within" for a call
/// from the server's own process, which has none.
std::string PeerName(uint32_t ownId, std::string_view address);

/// Lets one peer write a few lines of each kind a minute to the log, and leaves out the rest: the last line let through
/// says so, and the first of the next minute how many were left out. Whoever repeats a refused call cannot fill the
/// operator's disk or hide others' lines. A `Context` service; safe on any thread.
class LogLimit {
public:
    /// `peer` is an address, or a player where the connection has proved who it is.
    template <class... Arguments>
    void Info(std::string_view peer, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Log::Level::kInfo, peer, format, fmt::make_format_args(arguments...));
    }
    template <class... Arguments>
    void Warning(std::string_view peer, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Log::Level::kWarning, peer, format, fmt::make_format_args(arguments...));
    }
    template <class... Arguments>
    void Error(std::string_view peer, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Log::Level::kError, peer, format, fmt::make_format_args(arguments...));
    }

    static constexpr int kLinesAMinute = 10;

private:
    using Clock = std::chrono::steady_clock;

    struct Share {
        Clock::time_point since;
        int written = 0;
        int leftOut = 0;
    };

    void Write(Log::Level level, std::string_view peer, fmt::string_view format, fmt::format_args arguments);
    /// Forgets the peers whose minute is over and who had nothing left out.
    void Forget(Clock::time_point now);

    std::mutex _mutex;
    /// By peer and kind of line, which is its format.
    std::map<std::pair<std::string, const char*>, Share> _shares;
    /// Lines of peers past those that it can remember, this minute.
    Share _strangers;
};

}  // namespace veltrune::server
