/*
 * Charges each line to a share kept under its peer and format, and decides under the lock whether
 * it is written or only counted. Formatting and logging follow once the lock is released, so a
 * dropped line costs neither. Newcomers to a full table share one allowance.
 */
#include "server/guards/log_limit.h"

namespace veltrune::server {
namespace {

constexpr auto kMinute = std::chrono::minutes(1);
/// Peers remembered at once: more than the connections that the server holds.
constexpr size_t kMostShares = 4096;

}  // namespace

std::string PeerName(uint32_t ownId, std::string_view address) {
    const std::string_view from = address.empty() ? "within" : address;
    return ownId != 0 ? fmt::format("player {} at {}", ownId, from) : std::string(from);
}

void LogLimit::Write(Log::Level level, std::string_view peer, fmt::string_view format, fmt::format_args arguments) {
    std::string note;
    {
        const std::scoped_lock lock(_mutex);
        const Clock::time_point now = Clock::now();
        // The format counts by its pointer, not its text, so the key relies on formats that
        // outlive the call, as literals do.
        const std::pair<std::string, const char*> key{std::string(peer), format.data()};
        auto found = _shares.find(key);
        if (found == _shares.end()) {
            if (_shares.size() >= kMostShares) Forget(now);
            if (_shares.size() < kMostShares) found = _shares.emplace(key, Share{.since = now}).first;
        }
        Share& share = found != _shares.end() ? found->second : _strangers;
        if (now - share.since >= kMinute) {
            if (share.leftOut > 0)
                note = fmt::format(" ({} more like it in the last minute were left out)", share.leftOut);
            share = {.since = now};
        }
        // Of 25 lines in a minute, 10 are written and 15 counted; the first line after it reports
        // the 15.
        if (share.written >= kLinesAMinute) {
            ++share.leftOut;
            return;
        }
        if (++share.written == kLinesAMinute) note += " (more like it are left out for a minute)";
    }
    const std::string line = fmt::vformat(format, arguments) + note;
    switch (level) {
        case Log::Level::kInfo: return Log::Info("{}", line);
        case Log::Level::kWarning: return Log::Warning("{}", line);
        case Log::Level::kError: return Log::Error("{}", line);
    }
}

void LogLimit::Forget(Clock::time_point now) {
    std::erase_if(_shares, [&](const auto& entry) {
        const Share& share = entry.second;
        // A share with lines left out stays, since erasing it would lose the count its next line
        // reports.
        return now - share.since >= kMinute && share.leftOut == 0;
    });
}

}  // namespace veltrune::server
