#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string_view>

#include "bench.h"
#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

void RunShowcase() {
    Window window("Veltrune showcase");
    Runtime runtime({.packageFolders = PackageFolders(), .host = &window});
    Instantiate("Showcase");
    runtime.Run();
}

}  // namespace
}  // namespace veltrune

/// Prints the performance figures; with --window also the frame rates in a window on the display. With --showcase it
/// opens a page of all that the engine can draw instead. With --load PROFILE CLIENTS SECONDS it calls the server of
/// that profile from this many clients and prints the calls answered a second, for any running server.
int main(int argc, char** argv) try {
    veltrune::Log::SetForced(true);
    if (argc == 2 && std::string_view(argv[1]) == "--showcase") {
        veltrune::RunShowcase();
    } else if (argc == 5 && std::string_view(argv[1]) == "--load") {
        veltrune::Log::SetForced(false);
        fmt::print("{:.1f}\n",
                   veltrune::CallsPerSecondOf(argv[2], std::stoi(argv[3]), std::chrono::seconds(std::stoi(argv[4]))));
    } else {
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
