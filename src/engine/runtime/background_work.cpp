/*
 * Keeps one process-wide count of outstanding work under a mutex. A new token adds one, Finish
 * takes it off again, and each change wakes the threads in WaitForAll to look at the count anew.
 */
#include "engine/runtime/background_work.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace veltrune {
namespace {

struct Tally {
    std::mutex mutex;
    std::condition_variable changed;
    int outstanding = 0;
};

Tally& GetTally() {
    // Never destroyed: a worker may finish while the program ends.
    static Tally& tally = *new Tally;
    return tally;
}

void Count(int change) {
    Tally& tally = GetTally();
    const std::scoped_lock lock(tally.mutex);
    tally.outstanding += change;
    tally.changed.notify_all();
}

}  // namespace

BackgroundWork::BackgroundWork() { Count(1); }

// The claim moves without touching the count, and the emptied source has nothing left to finish.
BackgroundWork::BackgroundWork(BackgroundWork&& other) noexcept
    : _isOutstanding(std::exchange(other._isOutstanding, false)) {}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept {
    if (this == &other) return *this;
    // The claim about to be overwritten ends first, or its count would never come off and waits
    // would run to their limit.
    Finish();
    _isOutstanding = std::exchange(other._isOutstanding, false);
    return *this;
}

void BackgroundWork::Finish() {
    // The exchange makes a second call do nothing, so the destructor after an explicit Finish does
    // not count twice.
    if (std::exchange(_isOutstanding, false)) Count(-1);
}

bool BackgroundWork::IsAnyOutstanding() {
    Tally& tally = GetTally();
    const std::scoped_lock lock(tally.mutex);
    return tally.outstanding > 0;
}

bool BackgroundWork::WaitForAll(std::chrono::milliseconds limit) {
    Tally& tally = GetTally();
    std::unique_lock lock(tally.mutex);
    return tally.changed.wait_for(lock, limit, [&] { return tally.outstanding == 0; });
}

}  // namespace veltrune
