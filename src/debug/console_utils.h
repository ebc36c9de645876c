#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace veltrune {

/// Log lines for a developer's passing use, stamped with the local time.
class ConsoleUtils {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    /// At error level and without a stamp, so that it stands out.
    static void LogCheck(std::string_view message);
    static void LogException(const std::exception& exception);

    // These stay silent.
    template <class... Arguments>
    static void LogFormat(std::string_view, Arguments&&...) {}
    template <class... Arguments>
    static void LogWarningFormat(std::string_view, Arguments&&...) {}
    template <class... Arguments>
    static void LogErrorFormat(std::string_view, Arguments&&...) {}
    template <class... Values>
    static void Dump(Values&&...) {}

    /// "[HH:mm:ss] " and the message.
    static std::string Stamped(std::string_view message);
};

}  // namespace veltrune
