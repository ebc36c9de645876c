#pragma once

#include <chrono>

#include "engine/core/time.h"

namespace veltrune {

/// Keeps the frame loop to the game's frame rate. A frame that starts a little late is still shown, and the frames
/// after it, which find their time already come, catch up; only one that is far behind runs unseen, a few at most in a
/// row, and time lost beyond that is given up, so a hitch is not followed by a rush.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kFrame = std::chrono::nanoseconds(std::chrono::seconds(1)) / Time::kFrameRate;
    /// A frame that starts this much after its time is still shown.
    static constexpr Clock::duration kShownLateness = 2 * kFrame;
    /// A machine that draws too slowly runs up to this many frames unseen, so that the game keeps its pace.
    static constexpr int kMaxUnseenFrames = 4;

    explicit FramePacer(Clock::time_point start) : _due(start) {}

    /// When the next frame should start.
    Clock::time_point Due() const { return _due; }
    /// Starts the frame at hand, at or after its time: whether it is shown.
    bool Start(Clock::time_point now);
    /// The time that the frame at hand gave up, being too far behind to catch up.
    Clock::duration GivenUp() const { return _givenUp; }

private:
    Clock::time_point _due;
    Clock::duration _givenUp{};
    int _unseenFrames = 0;
};

}  // namespace veltrune
