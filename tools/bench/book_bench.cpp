#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "bench.h"
#include "engine/core/object.h"
#include "engine/scene/scenes.h"
#include "scenes/cards/book/poss_card_list_ui.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;

/// Taps a button of the book and waits until its page has been built and has settled.
void Turn(UiDriver& ui, std::string_view button) {
    ui.Tap(button);
    ui.WaitUntil([] { return !Object::FindComponentInScene<PossCardListUI>()->IsProcessing(); }, "the page");
}

/// A logged-in client on the card book's list of all cards, with the longest frame kept.
struct Book {
    Book() {
        Log::SetForced(false);
        Log::SetEnabled(false);
        BattleDriver::LogIn(game);
        OpenCardList(ui);
    }
    ~Book() { Log::SetForced(true); }

    int Pass(std::string_view button) { return PassThroughCardList(ui, button); }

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

double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void OpenCardList(UiDriver& ui) {
    Scenes::Load("HomeScene");
    ui.WaitScene("HomeScene");
    ui.Tap("Base/Book");
    ui.Tap("PossessionCardButton");
    ui.WaitScene("CardListScene");
    Turn(ui, "ListButton");
}

int PassThroughCardList(UiDriver& ui, std::string_view button) {
    const std::string first = UiDriver::Text("Tag");
    int pages = 0;
    do {
        Turn(ui, button);
        ++pages;
    } while (UiDriver::Text("Tag") != first);
    return pages;
}

}  // namespace veltrune
