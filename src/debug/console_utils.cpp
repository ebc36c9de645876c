/*
 * Forwards messages to the engine's log, putting the local time in front at the three ordinary
 * levels and leaving check and exception lines unstamped.
 */
#include "debug/console_utils.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

#include "engine/base/log.h"

namespace veltrune {

std::string ConsoleUtils::Stamped(std::string_view message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads that log at once share no static
    // buffer, as they would with localtime.
    localtime_r(&now, &local);
    return fmt::format("[{:%H:%M:%S}] {}", local, message);
}

void ConsoleUtils::Log(std::string_view message) { veltrune::Log::Info("{}", Stamped(message)); }

void ConsoleUtils::LogWarning(std::string_view message) { veltrune::Log::Warning("{}", Stamped(message)); }

void ConsoleUtils::LogError(std::string_view message) { veltrune::Log::Error("{}", Stamped(message)); }

void ConsoleUtils::LogCheck(std::string_view message) { veltrune::Log::Error("[確認用]:{}", message); }

void ConsoleUtils::LogException(const std::exception& exception) {
    veltrune::Log::Error("exception: {}", exception.what());
}

}  // namespace veltrune
