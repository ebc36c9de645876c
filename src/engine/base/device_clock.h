#pragma once

#include <cstdint>

namespace veltrune {

/// The device's own clocks: the wall clock, which its owner may set to any time at any moment, and a steady one,
/// which only runs forward. A duration is measured on the steady one.
class DeviceClock {
public:
    /// Unix seconds by the wall clock.
    static int64_t WallUnixTime();
    /// Seconds since a fixed moment of this machine's.
    static double SteadySeconds();
    /// Sets the wall clock this many seconds away from the machine's, as a player who changes the device's time.
    static void ShiftWallClock(int64_t seconds);
};

}  // namespace veltrune
