#include "engine/core/real_time.h"

#include "engine/core/time.h"

namespace veltrune {
namespace {

struct Account {
    /// Taken in by frames so far.
    double givenUp = 0;
    /// Given up since the last frame.
    double pending = 0;
    float delta = Time::kStep;
};

Account account;

}  // namespace

double RealTime::Now() { return Time::UnscaledNow() + account.givenUp + account.pending; }

float RealTime::DeltaTime() { return account.delta; }

void RealTime::GiveUp(double seconds) {
    if (seconds > 0) account.pending += seconds;
}

void RealTime::BeginFrame() {
    account.delta = static_cast<float>(Time::UnscaledDeltaTime() + account.pending);
    account.givenUp += account.pending;
    account.pending = 0;
}

void RealTime::Reset() { account = {}; }

}  // namespace veltrune
