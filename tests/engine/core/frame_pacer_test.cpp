#include "engine/runtime/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace veltrune {
namespace {

using Clock = FramePacer::Clock;
constexpr Clock::duration kFrame = FramePacer::kFrame;

/// Starts a frame at each of these times, in frames from the start, waiting for its due time as the loop does:
/// 's' for a frame shown and 'u' for one run unseen.
std::string Shown(std::initializer_list<double> starts) {
    const Clock::time_point zero{};
    FramePacer pacer(zero);
    std::string story;
    for (const double start : starts) {
        const auto at = zero + std::chrono::duration_cast<Clock::duration>(start * kFrame);
        story += pacer.Start(std::max(at, pacer.Due())) ? 's' : 'u';
    }
    return story;
}

TEST(FramePacerTest, ShowsLateFramesAndRunsOnlyFarBehindOnesUnseen) {
    struct Case {
        const char* what;
        std::initializer_list<double> starts;
        const char* story;
    };
    for (const Case& c : {
             Case{"on time", {0, 1, 2, 3}, "ssss"},
             // A slow frame makes the next one start late; it is shown, and the rest catch up at once.
             Case{"a frame late", {0, 1, 3.5, 3.6, 3.7, 5}, "ssssss"},
             Case{"far behind", {0, 1, 5, 5, 5, 6}, "ssusss"},
             // The time lost in a long hitch is given up rather than rushed through.
             Case{"long hitch", {0, 30, 30, 30, 30, 30, 30, 31}, "suusssss"},
         }) {
        EXPECT_EQ(Shown(c.starts), c.story) << c.what;
    }
}

TEST(FramePacerTest, GivesUpTimeLostBeyondTheUnseenFrames) {
    FramePacer pacer(Clock::time_point{});
    const Clock::time_point late = Clock::time_point{} + 100 * kFrame;
    pacer.Start(late);
    EXPECT_EQ(pacer.Due(), late - (FramePacer::kMaxUnseenFrames - 1) * kFrame);
    // What the frame clock gives up is what a clock of real durations must take back in.
    EXPECT_EQ(pacer.GivenUp(), (100 - FramePacer::kMaxUnseenFrames) * kFrame);
    pacer.Start(pacer.Due());
    EXPECT_EQ(pacer.GivenUp(), Clock::duration{});
}

}  // namespace
}  // namespace veltrune
