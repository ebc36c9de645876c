#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

namespace veltrune {

/// The program's log; safe to use from any thread. Errors are recorded even while printing is off.
class Log {
public:
    enum class Level { kInfo, kWarning, kError };

    template <class... Arguments>
    static void Info(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Level::kInfo, format, fmt::make_format_args(arguments...));
    }
    /// For trouble that the game is designed to meet, such as a time-out or a damaged file.
    template <class... Arguments>
    static void Warning(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Level::kWarning, format, fmt::make_format_args(arguments...));
    }
    /// For mistakes in code or content. A test fails on any that it did not expect.
    template <class... Arguments>
    static void Error(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Write(Level::kError, format, fmt::make_format_args(arguments...));
    }

    /// The game's own switch.
    static void SetEnabled(bool isEnabled);
    /// The user's switch (--log, or VELTRUNE_LOG in the environment), which holds over the game's.
    static void SetForced(bool isForced);

    static int ErrorCount();
    /// Hands over the errors recorded since the last call (the earliest, if there were very many) and forgets them.
    static std::vector<std::string> TakeErrors();

private:
    static void Write(Level level, fmt::string_view format, fmt::format_args arguments);
};

}  // namespace veltrune
