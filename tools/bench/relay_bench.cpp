#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "bench.h"
#include "server/player/starting_state.h"
#include "server/room_relay.h"
#include "support/relay_peer.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// A room's owner sends two thousand calls of 60 kB into its own room, buffered and back to itself, and never reads;
/// another player who never reads enters the room again and again. Meanwhile a player in another room calls itself
/// ten times a second. The figures: the process's resident memory at its highest, and the bystander's answers.
void RelayFlood(benchmark::State& state) {
    constexpr int kCalls = 2000;
    constexpr int kJoins = 5;
    Log::SetForced(false);
    Log::SetEnabled(false);
    for (auto _ : state) {
        LocalGame game;
        game.Start("");
        const auto newPlayer = [&] {
            return game.Server().With([](server::Context& context) { return server::CreateVeteran(context); });
        };
        const server::Identity owner = newPlayer(), joiner = newPlayer(), bystander = newPlayer();
        game.Server().With([&](server::Context& context) {
            context.Service<server::RoomRelay>().Admit("flood", owner.ownId);
            context.Service<server::RoomRelay>().Admit("flood", joiner.ownId);
            context.Service<server::RoomRelay>().Admit("calm", bystander.ownId);
            return 0;
        });
        RelayPeer calm(bystander);
        calm.Await("lobby");
        calm.Send({{"op", "create"}, {"room", "calm"}});
        calm.Await("created");
        const double before = ResidentBytes();
        double highest = before;
        Stopwatch<> answers;
        int unanswered = 0;
        const auto call = [&] {
            highest = std::max(highest, ResidentBytes());
            const Clock::time_point sent = Clock::now();
            calm.Call(0, "Ping");
            if (calm.AwaitCalls(1, 5s).empty()) {
                ++unanswered;
            } else {
                answers.Add(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            std::this_thread::sleep_for(100ms);
        };

        {
            RelayPeer flooder(owner, RelayPeer::kVersion, {.isReading = false});
            flooder.Send({{"op", "create"}, {"room", "flood"}, {"ttl", 180000}});
            const std::string pad(60'000, 'x');
            for (int n = 0; n < kCalls; ++n) {
                flooder.Call(1, "Flood", {{"n", n}, {"pad", pad}});
                if (n % 100 == 0) call();
            }
            RelayPeer again(joiner, RelayPeer::kVersion, {.isReading = false});
            for (int join = 0; join < kJoins; ++join) {
                again.Send({{"op", "join"}, {"room", "flood"}});
                for (int n = 0; n < 10; ++n) call();
            }
            for (int n = 0; n < 20; ++n) call();
        }
        for (int n = 0; n < 20; ++n) call();
        state.counters["rss_mib_before"] = before / (1 << 20);
        state.counters["rss_mib_max"] = highest / (1 << 20);
        state.counters["rss_mib_after"] = ResidentBytes() / (1 << 20);
        state.counters["bystander_ms_mean"] = answers.Mean();
        state.counters["bystander_ms_p99"] = answers.Count() ? answers.Percentile99() : 0;
        state.counters["bystander_unanswered"] = unanswered;
    }
    Log::SetForced(true);
}

BENCHMARK(RelayFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace veltrune
