/*
 * Benchmarks whole battles, single frames of a full board, the computer's rating of its moves, and
 * memory over many battles in one client. Each benchmark makes its own Table, whose driver steers
 * the battle, whose ui steps frames and whose frames gather their times. FillBoard brings a table
 * to the same crowded kind of position for the frame and decision measurements, and LeaveResult
 * takes it out of a finished battle so that another can start. Times gathered while setting up are
 * cleared before the part that counts.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>

#include "battle/ai/enemy_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "bench.h"
#include "engine/draw/capture.h"
#include "engine/draw/scene_painter.h"
#include "engine/scene/scenes.h"
#include "net/common_define.h"
#include "net/thread_manager.h"

namespace veltrune {
namespace {

using namespace shorthands;

void WholeBattle(benchmark::State& state) {
    Table table;
    // Cleared right before the clock starts, so that the frames stepped while the table was made
    // are not set against a time that leaves them out.
    table.frameWork = {};
    const ThreadClock::time_point start = ThreadClock::now();
    for (auto _ : state) {
        table.driver.Start({});
        table.bot.PlayToEnd();
    }
    // What the driver and the bot take of the main thread beside the frames they step.
    const auto whole = ThreadClock::now() - start;
    // The share of the main thread's time spent outside the frames: 80 ms of frame work in 100 ms
    // gives 20.
    state.counters["harness_pct"] = 100 * (1 - static_cast<double>(table.frameWork.count()) / whole.count());
    const double playedSeconds = static_cast<double>(table.frames.Count()) / CommonDefine::kFrameRate;
    // The rate divides the played seconds by the measured time, so 300 seconds of play in 10 comes
    // out as 30.
    state.counters["times_real_time"] = benchmark::Counter(playedSeconds, benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = table.frames.Percentile99();
}

void FullBoardFrame(benchmark::State& state) {
    Table table;
    FillBoard(table);
    table.frames = {};
    for (auto _ : state) table.ui.Frames(1);
    state.counters["p99_ms"] = table.frames.Percentile99();
    // Painted once more after the loop, so counting the batches does not lengthen the frames
    // measured.
    state.counters["draw_calls"] = static_cast<double>(ScenePainter().PaintScreen(kScreenshotSize).Batches().size());
}

void ComputerDecision(benchmark::State& state) {
    Table table;
    FillBoard(table);
    table.driver.EndTurn();
    // The camp alone is not enough: the turn may be the enemy's before its AI has been started,
    // and then there would be nothing to remove below.
    table.ui.WaitUntil(
        [] {
            return Battle().GetNowPlayerCamp() == kEnemy &&
                   ThreadManager::Instance().Contains(ThreadManager::ThreadKind::kEnemyAI);
        },
        "its turn");
    // Takes the computer's own AI out of play, so that the loop rates one unchanged position again
    // and again.
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);

    Stopwatch<> decisions;
    Stopwatch<ThreadClock> thinking;
    size_t kept = 0;
    for (auto _ : state) {
        // Both watches time the same call: the inner one by the thread's clock, the outer one by
        // its default clock. Storing the size gives the result a use after the loop.
        decisions.Time([&] { thinking.Time([&] { kept = EnemyManager::Instance().RateBehaviors(kEnemy).size(); }); });
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["p99_cpu_ms"] = thinking.Percentile99();
    state.counters["p99_ms"] = decisions.Percentile99();
}

/// Battles of any classes and decks one after another in one client, printing its resident memory after each. Memory
/// is compared from the end of the fifth, by which time the caches have seen most of what a battle brings.
void BattlesInARow(benchmark::State& state) {
    constexpr int kSettled = 5;
    Table table;
    std::vector<double> mebibytes;
    for (auto _ : state) {
        // The second argument is 1 for the first battle, 2 for the next and so on, so a run goes
        // through the same numbers each time.
        BattleBot bot(table.driver, static_cast<int32_t>(mebibytes.size()) + 1);
        table.driver.Start(bot.RandomBattle());
        bot.PlayToEnd();
        // The memory is read only after the battle's scene has been left, so that its own objects
        // do not count as growth.
        LeaveResult(table);
        // The frame times would otherwise count against the game.
        table.frames = {};
        mebibytes.push_back(ResidentBytes() / (1 << 20));
        fmt::print(stderr, "battle {} resident {:.1f} MiB, heap {:.1f} MiB\n", mebibytes.size(), mebibytes.back(),
                   HeapBytes() / (1 << 20));
    }
    // With 50 battles this is index 4; with only 3 it falls back to the last, index 2, and the
    // growth is 0.
    const double settled = mebibytes.at(std::min<size_t>(kSettled, mebibytes.size()) - 1);
    state.counters["rss_mib_max"] = std::ranges::max(mebibytes);
    state.counters["rss_mib_5th"] = settled;
    state.counters["rss_mib_last"] = mebibytes.back();
    // From 400 MiB after the fifth battle to 420 after the last is 5.
    state.counters["growth_pct"] = 100 * (mebibytes.back() - settled) / settled;
}

BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(ComputerDecision)->Unit(benchmark::kMillisecond)->Iterations(500);
// The count has to stay above kSettled, or the growth compares the last battle with itself.
BENCHMARK(BattlesInARow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

void LeaveResult(Table& table) {
    table.driver.FinishResult();
    // The result may offer either button, so the choice is made by what a touch can reach now; Tap
    // then waits for it to stand still.
    table.ui.Tap(UiDriver::CanTap("ReturnButton") ? "ReturnButton" : "NextButton");
    table.ui.WaitUntil([] { return Scenes::CurrentName() != BattleSceneManager::kSceneName; }, "leaving the battle");
    // The name changes before the next scene has come to rest, and a new start needs it at rest.
    table.ui.WaitIdle();
}

// Expects a table on which a battle can be started, and leaves it in the player's first turn with
// every slot and both hands full.
void FillBoard(Table& table) {
    using namespace shorthands;
    table.driver.Start({.enemyClass = CardClass::kLume, .difficulty = SingleDifficult::kHard});
    table.driver.Exchange();
    table.driver.WaitForMove();

    CardMaster::RowList cards;
    for (const uint32_t id : table.bot.RandomDeck(CardClass::kLume))
        cards.push_back(CardMaster::Instance().TryGetValue(id));
    // A unit has no room on a full board: supports and equipment, which look for targets, fill the hands first.
    std::ranges::stable_partition(cards, [](const auto& card) { return !card->IsCharacter(); });
    // Relies on the random deck holding at least one such card, as the result of the search is
    // used unchecked.
    const auto unit =
        *std::ranges::find_if(cards, [](const auto& card) { return card->IsCharacter() && !card->IsSelectCard(); });
    // Slots of both sides are numbered in one row, and CampOf tells whose each is; five to a side
    // would give slots 0 to 9.
    for (int slot = 0; slot < 2 * Field::kFieldObjectMax; ++slot) {
        Events().Summon(unit->_cardId, slot, Field::CampOf(slot), true, false, false);
        // The summon has to run its course before the next line can fetch the character from its
        // slot.
        table.driver.WaitForMove();
        Field::GetFieldControllerFromFieldIndex(slot)->GetFieldCharacter()->AwakeCharacter();
    }
    for (const PlayerCamp camp : kBothCamps) {
        // Starts at the cards already held: a hand of 4 takes the list from index 4 on, so the
        // list must be at least kHandMax long or at() throws.
        for (int i = Player(camp).GetHandCount(); i < PlayerData::kHandMax; ++i) {
            Player(camp).AddHand(FieldCardController::Create(camp, cards.at(i), 0));
        }
        Player(camp).HandAlign();
    }
}

}  // namespace veltrune
