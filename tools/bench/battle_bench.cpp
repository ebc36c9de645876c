#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "battle/ai/enemy_manager.h"
#include "battle/scene/shorthands.h"
#include "engine/base/log.h"
#include "engine/draw/capture.h"
#include "engine/draw/scene_painter.h"
#include "net/common_define.h"
#include "net/thread_manager.h"
#include "support/battle_bot.h"

namespace veltrune {
namespace {

using namespace shorthands;
using Clock = std::chrono::steady_clock;

/// The processor time of the calling thread, which the machine's other work does not stretch.
struct ThreadClock {
    using rep = int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;

    static time_point now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return time_point(std::chrono::seconds(time.tv_sec) + duration(time.tv_nsec));
    }
};

/// Keeps the duration of every call that it makes.
template <class TimeSource = Clock>
class Stopwatch {
public:
    void Time(const Action& work) {
        const typename TimeSource::time_point start = TimeSource::now();
        work();
        _milliseconds.push_back(std::chrono::duration<double, std::milli>(TimeSource::now() - start).count());
    }
    size_t Count() const { return _milliseconds.size(); }
    double Percentile99() {
        std::ranges::sort(_milliseconds);
        return _milliseconds.at(Count() * 99 / 100);
    }

private:
    std::vector<double> _milliseconds;
};

/// A logged-in client whose frames are timed.
struct Table {
    Table() {
        Log::SetForced(false);
        Log::SetEnabled(false);
        BattleDriver::LogIn(game);
    }
    ~Table() { Log::SetForced(true); }

    LocalGame game;
    Stopwatch<> frames;
    UiDriver ui{[this] { frames.Time([this] { game.Step(); }); }};
    BattleDriver driver{ui};
    BattleBot bot{driver, 1};
};

/// Starts a battle, and leaves the player to move with a unit on every slot and both hands full.
void FillBoard(Table& table) {
    table.driver.Start({.enemyClass = CardClass::kLume, .difficulty = SingleDifficult::kHard});
    table.driver.Exchange();
    table.driver.WaitForMove();

    CardMaster::RowList cards;
    for (const uint32_t id : table.bot.RandomDeck(CardClass::kLume))
        cards.push_back(CardMaster::Instance().TryGetValue(id));
    // A unit has no room on a full board: supports and equipment, which look for targets, fill the hands first.
    std::ranges::stable_partition(cards, [](const auto& card) { return !card->IsCharacter(); });
    const auto unit =
        *std::ranges::find_if(cards, [](const auto& card) { return card->IsCharacter() && !card->IsSelectCard(); });
    for (int slot = 0; slot < 2 * Field::kFieldObjectMax; ++slot) {
        Events().Summon(unit->_cardId, slot, Field::CampOf(slot), true, false, false);
        table.driver.WaitForMove();
        Field::GetFieldControllerFromFieldIndex(slot)->GetFieldCharacter()->AwakeCharacter();
    }
    for (const PlayerCamp camp : kBothCamps) {
        for (int i = Player(camp).GetHandCount(); i < PlayerData::kHandMax; ++i) {
            Player(camp).AddHand(FieldCardController::Create(camp, cards.at(i), 0));
        }
        Player(camp).HandAlign();
    }
}

void WholeBattle(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        table.driver.Start({});
        table.bot.PlayToEnd();
    }
    const double playedSeconds = static_cast<double>(table.frames.Count()) / CommonDefine::kFrameRate;
    state.counters["times_real_time"] = benchmark::Counter(playedSeconds, benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = table.frames.Percentile99();
}

void FullBoardFrame(benchmark::State& state) {
    Table table;
    FillBoard(table);
    table.frames = {};
    for (auto _ : state) table.ui.Frames(1);
    state.counters["p99_ms"] = table.frames.Percentile99();
    state.counters["draw_calls"] = static_cast<double>(ScenePainter().PaintScreen(kScreenshotSize).Batches().size());
}

void ComputerDecision(benchmark::State& state) {
    Table table;
    FillBoard(table);
    table.driver.EndTurn();
    table.ui.WaitUntil(
        [] {
            return Battle().GetNowPlayerCamp() == kEnemy &&
                   ThreadManager::Instance().Contains(ThreadManager::ThreadKind::kEnemyAI);
        },
        "its turn");
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);

    Stopwatch<> decisions;
    Stopwatch<ThreadClock> thinking;
    size_t kept = 0;
    for (auto _ : state) {
        decisions.Time([&] { thinking.Time([&] { kept = EnemyManager::Instance().RateBehaviors(kEnemy).size(); }); });
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["p99_cpu_ms"] = thinking.Percentile99();
    state.counters["p99_ms"] = decisions.Percentile99();
}

BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(ComputerDecision)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
}  // namespace veltrune
