#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/base/log.h"
#include "soaks.h"
#include "support/online_player.h"

namespace {

using namespace veltrune;

/// A run that takes longer hangs within a frame.
constexpr unsigned kRunSeconds = 600;

/// The bits of a run's exit status.
enum Fault { kStuck = 1, kLoggedError = 2 };

struct Arguments {
    std::string soak;
    int count = 20;
    int32_t seed = 1;
    unsigned jobs = std::max(std::thread::hardware_concurrency(), 1u);
};

int Run(const Soak& soak, int32_t seed) {
    alarm(kRunSeconds);
    int faults = 0;
    try {
        soak(seed);
    } catch (const std::exception& error) {
        fmt::print("seed {}: stuck: {}\n", seed, error.what());
        faults |= kStuck;
    }
    std::set<std::string> reported;
    for (const std::string& error : Log::TakeErrors()) {
        if (reported.insert(error).second) fmt::print("seed {}: logged error: {}\n", seed, error);
        faults |= kLoggedError;
    }
    return faults;
}

/// Whether a thread besides this one runs. A lock that such a thread held at a fork would stay held in the copy.
bool HasOtherThreads() {
    const std::filesystem::directory_iterator threads("/proc/self/task");
    return std::distance(begin(threads), end(threads)) > 1;
}

/// Gives every run a process of its own, so that a crash names its seed and spares the others. This process starts no
/// thread and no connection of its own, so a copy of it is as sound as a new one; the runs start their players afresh.
class Runner {
public:
    void Start(const Soak& soak, int32_t seed) {
        if (HasOtherThreads()) throw std::logic_error("a run would be copied from a process with threads");
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (child == 0) std::exit(Run(soak, seed));
        _seeds[child] = seed;
    }

    void WaitUntilFewerThan(size_t running) {
        while (_seeds.size() >= running) {
            int status = 0;
            const int32_t seed = _seeds.extract(wait(&status)).mapped();
            if (WIFSIGNALED(status)) fmt::print("seed {}: {}\n", seed, strsignal(WTERMSIG(status)));
            const int faults = WIFEXITED(status) ? WEXITSTATUS(status) : kStuck;
            ++_runs;
            _stuck += (faults & kStuck) != 0;
            _errors += (faults & ~kStuck) != 0;
        }
    }

    /// Whether all runs finished clean.
    bool Report() const {
        fmt::print("runs={} finished={} stuck={} errors={}\n", _runs, _runs - _stuck, _stuck, _errors);
        return _stuck == 0 && _errors == 0;
    }

private:
    std::map<pid_t, int32_t> _seeds;
    int _runs = 0;
    int _stuck = 0;
    int _errors = 0;
};

}  // namespace

int main(int argc, char** argv) {
    PlayOnlineSideIfAsked();
    Arguments arguments;
    CLI::App app("Plays many seeded games without a window, and names those that go wrong.");
    app.add_option("SOAK", arguments.soak, "What to play")->required()->check(CLI::IsMember(Soaks()));
    app.add_option("--count", arguments.count, "How many games")->check(CLI::PositiveNumber);
    app.add_option("--seed", arguments.seed, "The first game's seed; the others count up from it");
    app.add_option("--jobs", arguments.jobs, "How many at a time (default: all cores)")->check(CLI::PositiveNumber);
    app.add_option("--strength", Options().strength, "The strength soak plays only this one")->check(CLI::Range(1, 5));
    app.add_flag("--greedy", Options().greedy,
                 "The strength soak's bot plays whatever it can before it ends its turn, not a random move");
    app.add_option("--frames", Options().frames, "How many frames a monkey run plays")->check(CLI::PositiveNumber);
    app.add_flag("--events", Options().events, "Print which kinds of rule event each battle started");
    app.add_flag_callback(
        "--log",
        [] {
            Log::SetForced(true);
            // The players of the online soak are programs of their own.
            setenv("VELTRUNE_LOG", "1", 1);
        },
        "Print the log");
    CLI11_PARSE(app, argc, argv);

    Runner runner;
    for (int run = 0; run < arguments.count; ++run) {
        runner.WaitUntilFewerThan(arguments.jobs);
        // Past the largest seed the count goes round to the smallest.
        runner.Start(Soaks().at(arguments.soak),
                     static_cast<int32_t>(static_cast<uint32_t>(arguments.seed) + static_cast<uint32_t>(run)));
    }
    runner.WaitUntilFewerThan(1);
    return runner.Report() ? 0 : 1;
}
