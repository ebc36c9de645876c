/*
 * Reads the system's wall and steady clocks, adding to the wall clock alone a shift that the whole
 * process shares.
 */
#include "engine/base/device_clock.h"

#include <atomic>
#include <chrono>

namespace veltrune {
namespace {

std::atomic<int64_t> wallShift = 0;

}  // namespace

int64_t DeviceClock::WallUnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + wallShift.load();
}

double DeviceClock::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Replaces the earlier shift instead of adding to it: 60 and then 10 leaves 10, and 0 restores the
// machine's time.
void DeviceClock::ShiftWallClock(int64_t seconds) { wallShift = seconds; }

}  // namespace veltrune
