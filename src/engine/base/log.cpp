/*
 * Formats messages, prints them to stderr when either switch is on, and keeps errors for
 * `TakeErrors`. All of it works on one shared state under one mutex, so lines from different
 * threads don't mix and the error count agrees with the kept texts.
 */
#include "engine/base/log.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace veltrune {
namespace {

constexpr size_t kMaxKeptErrors = 100;

struct LogState {
    std::mutex mutex;
    bool isEnabled = false;
    // Read once, when the state is first used. The variable's presence is enough, whatever its
    // value.
    bool isForced = std::getenv("VELTRUNE_LOG") != nullptr;
    int errorCount = 0;
    std::vector<std::string> errors;
};

// Never destroyed: the destructors of other statics may still log.
LogState& State() {
    static LogState& state = *new LogState;
    return state;
}

}  // namespace

void Log::SetEnabled(bool isEnabled) {
    std::scoped_lock lock(State().mutex);
    State().isEnabled = isEnabled;
}

void Log::SetForced(bool isForced) {
    std::scoped_lock lock(State().mutex);
    State().isForced = isForced;
}

int Log::ErrorCount() {
    std::scoped_lock lock(State().mutex);
    return State().errorCount;
}

std::vector<std::string> Log::TakeErrors() {
    std::scoped_lock lock(State().mutex);
    State().errorCount = 0;
    return std::exchange(State().errors, {});
}

void Log::Write(Level level, fmt::string_view format, fmt::format_args arguments) {
    LogState& state = State();
    std::scoped_lock lock(state.mutex);
    const bool isPrinted = state.isEnabled || state.isForced;
    // Leaves before formatting, so a message that is neither printed nor recorded costs little.
    if (!isPrinted && level != Level::kError) return;

    std::string message = fmt::vformat(format, arguments);
    if (isPrinted) {
        // Indexed by `Level`, so the order must match that enum.
        constexpr const char* kLevelNames[] = {"info", "warning", "error"};
        fmt::print(stderr, "{}: {}\n", kLevelNames[static_cast<int>(level)], message);
    }
    if (level != Level::kError) return;
    ++state.errorCount;
    // The count goes on past the limit: 150 errors give a count of 150 and the first 100 texts.
    if (state.errors.size() < kMaxKeptErrors) state.errors.push_back(std::move(message));
}

}  // namespace veltrune
