#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/platform/window.h"
#include "engine/runtime/census.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "support/battle_bot.h"
#include "support/play_round.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;

constexpr PixelSize kWindowSize{720, 960};
constexpr double kFrameBudgetMilliseconds = 1000.0 / Time::kFrameRate;
constexpr auto kPacedRun = std::chrono::seconds(20);
/// Enough for a slope to stand out of the noise of one round.
constexpr int kPlayRounds = 10;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

/// User and system time of every thread of the process: the rasteriser's and the server's too.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The game's window, which keeps the time from each frame's events until it has been shown, and ends the game's
/// own frame loop after the measured stretches.
class TimedWindow final : public Host {
public:
    void PumpEvents() override {
        _frameStart = Clock::now();
        _window.PumpEvents();
        if (_state && _frameStart >= _stretchEnd) NextStretch();
    }

    void Present() override {
        _window.Present();
        _shown.Add(Milliseconds(Clock::now() - _frameStart));
    }

    /// Runs the frame loop of the game, which sleeps to the frame rate, with nobody touching the window: the new
    /// pictures that reached the screen in a second, which is what the player sees (a frame that changes nothing
    /// draws nothing), and the share of a core that the whole process took meanwhile. The loop cannot go on
    /// afterwards.
    void RunPaced(benchmark::State& state) {
        _state = &state;
        _stretch = Stretch::kNone;
        _stretchEnd = Clock::now();
        Runtime::Current()->Run();
    }

private:
    enum class Stretch { kNone, kMeasured, kDone };

    void NextStretch() {
        if (_stretch == Stretch::kMeasured) Describe();
        _stretch = static_cast<Stretch>(static_cast<int>(_stretch) + 1);
        if (_stretch == Stretch::kDone) return Runtime::Quit();
        _stretchEnd = _frameStart + kPacedRun;
        _shown = {};
        _drawnFrames = _window.DrawnFrames();
        _drawnPixels = _window.DrawnPixels();
        _processorSeconds = ProcessorSeconds();
        _start = _frameStart;
    }

    void Describe() {
        const double seconds = std::chrono::duration<double>(_frameStart - _start).count();
        benchmark::State& state = *_state;
        const int frames = _window.DrawnFrames() - _drawnFrames;
        state.counters["fps"] = frames / seconds;
        // The share of the view drawn again for each new picture.
        const double viewPixels = static_cast<double>(kWindowSize.width) * kWindowSize.height;
        state.counters["drawn_pct"] =
            frames ? 100 * static_cast<double>(_window.DrawnPixels() - _drawnPixels) / (frames * viewPixels) : 0;
        state.counters["cpu_pct"] = 100 * (ProcessorSeconds() - _processorSeconds) / seconds;
        state.counters["frame_p99_ms"] = _shown.Percentile99();
        state.counters["rss_mib"] = ResidentBytes() / (1 << 20);
    }

    Window _window{"Veltrune bench", kWindowSize};
    benchmark::State* _state = nullptr;
    Stretch _stretch = Stretch::kNone;
    Clock::time_point _frameStart;
    Clock::time_point _stretchEnd;
    Clock::time_point _start;
    int _drawnFrames = 0;
    std::int64_t _drawnPixels = 0;
    double _processorSeconds = 0;
    Stopwatch<> _shown;
};

/// Frames stepped one after another, each drawn and shown, while the player does something: how long they took.
void DescribeSteps(benchmark::State& state, Table& table) {
    state.counters["busy_fps"] = 1000 / table.frames.Mean();
    state.counters["busy_p99_ms"] = table.frames.Percentile99();
    state.counters["busy_over_budget_pct"] = 100 * table.frames.ShareOver(kFrameBudgetMilliseconds);
}

void WindowHome(benchmark::State& state) {
    TimedWindow window;
    Table table(&window);
    Scenes::Load("HomeScene");
    table.ui.WaitScene("HomeScene");
    table.ui.WaitIdle();
    for (auto _ : state) window.RunPaced(state);
}

void WindowCardBook(benchmark::State& state) {
    TimedWindow window;
    Table table(&window);
    OpenCardList(table.ui);
    table.frames = {};
    state.counters["pages"] = PassThroughCardList(table.ui, "RightButton");
    DescribeSteps(state, table);
    for (auto _ : state) window.RunPaced(state);
}

void WindowFullBoard(benchmark::State& state) {
    TimedWindow window;
    Table table(&window);
    FillBoard(table);
    for (auto _ : state) window.RunPaced(state);
}

void WindowWholeBattle(benchmark::State& state) {
    TimedWindow window;
    Table table(&window);
    for (auto _ : state) {
        table.driver.Start({});
        table.bot.PlayToEnd();
    }
    DescribeSteps(state, table);
}

/// The least-squares slope of these figures against their index.
double Slope(const std::vector<double>& figures) {
    const auto count = static_cast<double>(figures.size());
    if (figures.size() < 2) return 0;
    double meanX = (count - 1) / 2;
    double meanY = 0;
    for (const double figure : figures) meanY += figure / count;
    double covariance = 0;
    double variance = 0;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        covariance += (static_cast<double>(i) - meanX) * (figures[i] - meanY);
        variance += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
    }
    return covariance / variance;
}

/// The resident memory of a client in a window through rounds of an hour's play, a round an iteration. The highest
/// figure of any frame, how far above the home screen's first figure each return to it stays, and how much a round
/// adds: the slope of home at each round's end and of each round's highest figure.
class RoundsWatch {
public:
    explicit RoundsWatch(Table& table)
        : _ui(table.ui), _round(table.driver, table.ui, [this](std::string_view left) { Returned(left); }) {
        _ui.Watch([this] {
            const double resident = ResidentBytes();
            _peak = std::max(_peak, resident);
            _roundPeak = std::max(_roundPeak, resident);
        });
        _round.GoHome();
        _home = _homeFirst = ResidentBytes();
        _homeCensus = Census::Take();
        fmt::print(stderr, "home at first: {}\n", _homeCensus.Totals());
    }
    ~RoundsWatch() { _ui.Watch(nullptr); }
    RoundsWatch(const RoundsWatch&) = delete;
    RoundsWatch& operator=(const RoundsWatch&) = delete;

    void Play(int round) {
        _roundPeak = 0;
        _round.Play(round);
        _roundEnds.push_back(_home / (1 << 20));
        _roundPeaks.push_back(_roundPeak / (1 << 20));
        fmt::print(stderr, "round {}: highest {:.0f} MiB, home at its end {:.0f} MiB\n", round + 1, _roundPeaks.back(),
                   _roundEnds.back());
    }

    void Describe(benchmark::State& state) const {
        state.counters["rss_mib_max"] = _peak / (1 << 20);
        state.counters["home_mib_first"] = _homeFirst / (1 << 20);
        state.counters["home_mib_last"] = _home / (1 << 20);
        state.counters["return_pct_max"] = 100 * (_worstReturn / _homeFirst - 1);
        state.counters["home_mib_a_round"] = Slope(_roundEnds);
        state.counters["peak_mib_a_round"] = Slope(_roundPeaks);
        fmt::print(stderr, "the highest return home: {:.1f} MiB after the {}\n", _worstReturn / (1 << 20),
                   _worstReturnFrom);
    }

private:
    /// Says what home holds after a part of the round that it did not hold at first, as a census of names: what a
    /// screen leaves behind.
    void Returned(std::string_view left) {
        _home = ResidentBytes();
        const Census census = Census::Take();
        const std::vector<std::string> gains = census.Gains(_homeCensus);
        fmt::print(stderr, "home after the {}, {:.0f} MiB: {}; {} names more than at first\n", left, _home / (1 << 20),
                   census.Totals(), gains.size());
        for (std::size_t line = 0; line < gains.size() && line < kGainsShown; ++line) {
            fmt::print(stderr, "  {}\n", gains[line]);
        }
        if (_home <= _worstReturn) return;
        _worstReturn = _home;
        _worstReturnFrom = left;
    }

    static constexpr std::size_t kGainsShown = 40;

    UiDriver& _ui;
    PlayRound _round;
    Census _homeCensus;
    double _peak = 0;
    double _roundPeak = 0;
    double _homeFirst = 0;
    double _home = 0;
    double _worstReturn = 0;
    std::string _worstReturnFrom = "nothing";
    std::vector<double> _roundEnds;
    std::vector<double> _roundPeaks;
};

void WindowPlayRounds(benchmark::State& state) {
    TimedWindow window;
    Table table(&window);
    RoundsWatch watch(table);
    int rounds = 0;
    for (auto _ : state) watch.Play(rounds++);
    watch.Describe(state);
}

}  // namespace

void RegisterWindowBenchmarks() {
    using Function = void (*)(benchmark::State&);
    for (const auto& [name, function] : {std::pair<const char*, Function>{"WindowHome", WindowHome},
                                         {"WindowCardBook", WindowCardBook},
                                         {"WindowFullBoard", WindowFullBoard},
                                         {"WindowWholeBattle", WindowWholeBattle}}) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark("WindowPlayRounds", WindowPlayRounds)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kPlayRounds);
}

}  // namespace veltrune
