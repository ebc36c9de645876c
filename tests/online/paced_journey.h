#pragma once

#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "support/journey_test.h"

namespace veltrune {

/// Frames at the pace of a real screen: the room's link counts silent frames, and the relay and the presence channel
/// work in real time.
class PacedJourneyTest : public JourneyTest {
protected:
    PacedJourneyTest()
        : JourneyTest([this] {
              Step();
              std::this_thread::sleep_for(std::chrono::milliseconds(1000 / Time::kFrameRate));
          }) {}
};

}  // namespace veltrune
