#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/log.h"
#include "support/battle_bot.h"
#include "support/battle_driver.h"
#include "support/local_game.h"
#include "support/ui_driver.h"

namespace veltrune {

class Host;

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
template <class TimeSource = std::chrono::steady_clock>
class Stopwatch {
public:
    void Time(const Action& work) {
        const typename TimeSource::time_point start = TimeSource::now();
        work();
        _milliseconds.push_back(std::chrono::duration<double, std::milli>(TimeSource::now() - start).count());
    }
    void Add(double milliseconds) { _milliseconds.push_back(milliseconds); }
    size_t Count() const { return _milliseconds.size(); }
    double Mean() const {
        double sum = 0;
        for (const double taken : _milliseconds) sum += taken;
        return sum / static_cast<double>(std::max<size_t>(Count(), 1));
    }
    double Percentile99() {
        std::ranges::sort(_milliseconds);
        return _milliseconds.at(Count() * 99 / 100);
    }
    /// The share of calls that took longer than this, from 0 to 1.
    double ShareOver(double milliseconds) const {
        const auto over = std::ranges::count_if(_milliseconds, [=](double taken) { return taken > milliseconds; });
        return static_cast<double>(over) / static_cast<double>(std::max<size_t>(Count(), 1));
    }

private:
    std::vector<double> _milliseconds;
};

/// The process's resident memory in bytes.
double ResidentBytes();
/// Bytes the allocator has handed out and not yet taken back.
double HeapBytes();

/// A logged-in client, in a window when it has a host, whose frames are timed.
struct Table {
    explicit Table(Host* host = nullptr) {
        Log::SetForced(false);
        Log::SetEnabled(false);
        game.Options().host = host;
        BattleDriver::LogIn(game);
    }
    ~Table() { Log::SetForced(true); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    LocalGame game;
    Stopwatch<> frames;
    /// The main thread's time in the game's frames, without the harness that drives them.
    ThreadClock::duration frameWork{};
    UiDriver ui{[this] {
        const ThreadClock::time_point start = ThreadClock::now();
        frames.Time([this] { game.Step(); });
        frameWork += ThreadClock::now() - start;
    }};
    BattleDriver driver{ui};
    BattleBot bot{driver, 1};
};

/// Starts a battle, and leaves the player to move with a unit on every slot and both hands full.
void FillBoard(Table& table);
/// Leaves the result by its own button, as a player would, for the screen that the battle was started from.
void LeaveResult(Table& table);

/// Opens the card book's list of all cards and waits until its first page has settled.
void OpenCardList(UiDriver& ui);
/// Turns pages one way until the first page shows again; the number of pages turned.
int PassThroughCardList(UiDriver& ui, std::string_view button);

/// Calls answered a second by the server that the profile names, from this many client threads making one signed call
/// after another as a new account, each over a connection of its own, for this long.
double CallsPerSecondOf(const std::string& profilePath, int clients, std::chrono::seconds run);

/// The frame rates in a window on the display, which `--window` adds to the figures.
void RegisterWindowBenchmarks();

}  // namespace veltrune
