#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "engine/base/log.h"
#include "net/common_define.h"
#include "net/http_manager.h"
#include "support/local_game.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;

/// From the first request until all tables are in, pumped as in a window: a late reply misses its frame.
double SecondsToLogIn() {
    constexpr auto kFrame = std::chrono::microseconds(1'000'000 / CommonDefine::kFrameRate);
    const Clock::time_point start = Clock::now();
    DataManager::Instance().RegistConfRequest();
    for (Clock::time_point frame = start + kFrame; HttpManager::Instance().IsProc(); frame += kFrame) {
        std::this_thread::sleep_until(frame);
        HttpManager::Instance().Update();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void LogIn(benchmark::State& state, bool isCached) {
    Log::SetForced(false);
    Log::SetEnabled(false);
    for (auto _ : state) {
        LocalGame game;
        game.Start("");
        if (isCached) {
            SecondsToLogIn();
            game.Start("");
        }
        state.SetIterationTime(SecondsToLogIn());
    }
    Log::SetForced(true);
}

BENCHMARK_CAPTURE(LogIn, cold, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LogIn, warm, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrune
