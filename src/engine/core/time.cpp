/*
 * Holds the one frame clock. Advance moves it on, and until the next call all readers see the same
 * values.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace veltrune {
namespace {

struct Clock {
    double now = 0;
    double unscaledNow = 0;
    float delta = Time::kStep;
    float unscaledDelta = Time::kStep;
    float scale = 1;
    int frame = 0;
};

Clock frameClock;

}  // namespace

float Time::DeltaTime() { return frameClock.delta; }
float Time::UnscaledDeltaTime() { return frameClock.unscaledDelta; }
double Time::Now() { return frameClock.now; }
double Time::UnscaledNow() { return frameClock.unscaledNow; }
int Time::FrameCount() { return frameClock.frame; }
float Time::Scale() { return frameClock.scale; }
// A negative scale becomes 0, so that game time can stand still but not run backwards.
void Time::SetScale(float scale) { frameClock.scale = std::max(scale, 0.0f); }

void Time::Advance(double seconds) {
    // At scale 0.5, a step of 0.1 adds 0.05 to `now` and 0.1 to `unscaledNow`.
    const double scaled = seconds * frameClock.scale;
    frameClock.now += scaled;
    frameClock.unscaledNow += seconds;
    frameClock.delta = static_cast<float>(scaled);
    frameClock.unscaledDelta = static_cast<float>(seconds);
    ++frameClock.frame;
}

void Time::Reset() { frameClock = {}; }

}  // namespace veltrune
