#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <string_view>

#include "bench.h"
#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

constexpr std::string_view kUsage =
    "usage: veltrune-bench [--window] [BENCHMARK OPTIONS]  the figures; --window adds frame rates in a window\n"
    "       veltrune-bench --showcase  a page of all that the engine can draw\n"
    "       veltrune-bench --load PROFILE.json CLIENTS SECONDS  calls the running server of the profile from CLIENTS\n"
    "           clients (1-1000) for SECONDS (1-3600), and prints the calls answered a second\n"
    "With VELTRUNE_BENCH_BEFORE=PROGRAM, the shared server's figures are measured on that veltrune-server too, as\n"
    "\"before:1\", beside this build's.\n";

/// The whole of `text` as a whole number from `least` to `most`.
std::optional<int> NumberIn(std::string_view text, int least, int most) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < least || number > most) return {};
    return number;
}

void RunShowcase() {
    Window window("Veltrune showcase");
    Runtime runtime({.packageFolders = PackageFolders(), .host = &window});
    Instantiate("Showcase");
    runtime.Run();
}

}  // namespace
}  // namespace veltrune

/// Prints the performance figures, or does the other things of its usage.
int main(int argc, char** argv) try {
    veltrune::Log::SetForced(true);
    if (argc == 2 && std::string_view(argv[1]) == "--showcase") {
        veltrune::RunShowcase();
    } else if (argc > 1 && std::string_view(argv[1]) == "--load") {
        const std::optional<int> clients = argc == 5 ? veltrune::NumberIn(argv[3], 1, 1000) : std::nullopt;
        const std::optional<int> seconds = argc == 5 ? veltrune::NumberIn(argv[4], 1, 3600) : std::nullopt;
        if (!clients || !seconds) {
            fmt::print(stderr, "{}", veltrune::kUsage);
            return 2;
        }
        veltrune::Log::SetForced(false);
        fmt::print("{:.1f}\n", veltrune::CallsPerSecondOf(argv[2], *clients, std::chrono::seconds(*seconds)));
    } else {
        if (std::ranges::find(argv + 1, argv + argc, std::string_view("--help")) != argv + argc) {
            fmt::print("{}\n", veltrune::kUsage);
        }
        if (const auto window = std::ranges::find(argv + 1, argv + argc, std::string_view("--window"));
            window != argv + argc) {
            std::shift_left(window, argv + argc, 1);
            --argc;
            veltrune::RegisterWindowBenchmarks();
        }
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
        benchmark::RunSpecifiedBenchmarks();
    }
    return veltrune::Log::ErrorCount() == 0 ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "veltrune-bench: {}\n", error.what());
    return 1;
}
