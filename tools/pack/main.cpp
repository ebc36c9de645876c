/*
 * Turns the command line into an Oven and a call to BakeContent, then prints the errors the oven
 * has gathered and tells by the exit code whether there were any. An exception that reaches main
 * is printed likewise and also fails the run.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <thread>

#include "pack/content.h"

namespace {

namespace fs = std::filesystem;

/// Empty if the user has no cache directory.
fs::path DefaultCache() {
    // A variable that is set but empty counts as unset, so the search moves on to HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return fs::path(cache) / "veltrune/pack";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache/veltrune/pack";
    return {};
}

}  // namespace

int main(int argc, char** argv) try {
    fs::path assets;
    fs::path output;
    fs::path cache = DefaultCache();
    std::string only;
    unsigned threads = std::thread::hardware_concurrency();

    CLI::App app("Bakes Veltrune's content.");
    app.add_option("assets", assets, "The folder of sources")->required()->check(CLI::ExistingDirectory);
    app.add_option("output", output, "The folder to bake into")->required();
    app.add_option("--cache", cache, "Where baked pictures and sounds are remembered");
    app.add_option("--only", only, "Bake only the art files whose path holds this text");
    app.add_option("-j,--jobs", threads, "How many threads to use");
    // Returns from main by itself after a bad argument or a request for help.
    CLI11_PARSE(app, argc, argv);

    // Without a user cache directory the cache goes into a hidden folder of the output.
    veltrune::pack::Oven oven(output, cache.empty() ? output / ".cache" : cache, threads);
    veltrune::pack::BakeContent(oven, assets, only);
    for (const std::string& error : oven.Errors()) fmt::print(stderr, "error: {}\n", error);
    if (oven.WrittenCount() > 0)
        fmt::print("content: {} baked, {} files written\n", oven.BakedCount(), oven.WrittenCount());
    return oven.Errors().empty() ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return EXIT_FAILURE;
}
