#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/scene/scenes.h"
#include "scenes/cards/book/poss_card_list_ui.h"
#include "support/battle_driver.h"
#include "support/local_game.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;

/// Bytes the allocator has handed out and not yet taken back.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// The process's resident memory in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

/// A logged-in client on the card book's list of all cards, with the longest frame kept.
struct Book {
    Book() {
        Log::SetForced(false);
        Log::SetEnabled(false);
        BattleDriver::LogIn(game);
        Scenes::Load("HomeScene");
        ui.WaitScene("HomeScene");
        ui.Tap("Base/Book");
        ui.Tap("PossessionCardButton");
        ui.WaitScene("CardListScene");
        Turn("ListButton");
    }
    ~Book() { Log::SetForced(true); }

    /// Taps a button of the book and waits until its page has been built and has settled.
    void Turn(std::string_view button) {
        ui.Tap(button);
        ui.WaitUntil([] { return !Object::FindComponentInScene<PossCardListUI>()->IsProcessing(); }, "the page");
    }

    /// Turns pages one way until the first page shows again; the number of pages turned.
    int Pass(std::string_view button) {
        const std::string first = UiDriver::Text("Tag");
        int pages = 0;
        do {
            Turn(button);
            ++pages;
        } while (UiDriver::Text("Tag") != first);
        return pages;
    }

    LocalGame game;
    double longestMilliseconds = 0;
    UiDriver ui{[this] {
        const Clock::time_point start = Clock::now();
        game.Step();
        longestMilliseconds =
            std::max(longestMilliseconds, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }};
};

/// Pages through every class of the book forwards and back again, once an iteration. The first pass fills the
/// caches, so memory is compared from the end of that pass to the end of the last: it must not grow pass by pass.
void CardBookPaging(benchmark::State& state) {
    Book book;
    book.Pass("RightButton");
    book.Pass("LeftButton");
    book.longestMilliseconds = 0;
    const double heap = HeapBytes();
    const double resident = ResidentBytes();
    int pages = 0;
    for (auto _ : state) pages = book.Pass("RightButton") + book.Pass("LeftButton");
    const auto passes = static_cast<double>(state.iterations());
    state.counters["pages_per_pass"] = pages;
    state.counters["longest_frame_ms"] = book.longestMilliseconds;
    state.counters["heap_kb_per_pass"] = (HeapBytes() - heap) / 1024 / passes;
    state.counters["rss_kb_per_pass"] = (ResidentBytes() - resident) / 1024 / passes;
}

BENCHMARK(CardBookPaging)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace veltrune
