/*
 * Runs coroutines across frames. Start hands a routine to its RoutineState and runs it to its
 * first wait; a wait is stored by BeginWait, and the state then joins the shared list `waiting`.
 * ResumeDue and ResumeAtEndOfFrame go through that list and resume the states whose wait is over.
 * A state drives a whole chain of nested routines, with `current` at the innermost one, and frees
 * it through Release once it has ended, failed or been stopped.
 */
#include "engine/core/routine.h"

#include <vector>

#include "engine/core/guard.h"
#include "engine/core/real_time.h"
#include "engine/core/routine_state.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"

namespace veltrune {
namespace {

/// A wait of a whole number of steps must not last a frame longer through rounding.
constexpr double kTimeTolerance = 1e-5;

std::vector<std::shared_ptr<RoutineState>> waiting;

}  // namespace

Wait Seconds(double seconds) { return {Wait::Kind::kSeconds, seconds}; }
Wait RealSeconds(double seconds) { return {Wait::Kind::kRealSeconds, seconds}; }
Wait Frames(int count) { return {Wait::Kind::kFrames, static_cast<double>(count)}; }
Wait NextFrame() { return Frames(1); }
Wait EndOfFrame() { return {Wait::Kind::kEndOfFrame}; }
Wait Until(std::function<bool()> condition) { return {Wait::Kind::kUntil, 0, std::move(condition)}; }

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state && !state->isOver;
}

void RoutineHandle::Stop() const {
    if (const auto state = _state.lock()) state->Stop();
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// True means no suspension: Frames(0) goes straight on, while Seconds(0) still suspends. A
// condition tested here runs inside the coroutine, so what it throws can be caught there.
bool Routine::WaitAwaiter::await_ready() const {
    if (wait.kind == Wait::Kind::kUntil) return wait.condition();
    return wait.kind == Wait::Kind::kFrames && wait.amount <= 0;
}

void Routine::WaitAwaiter::await_suspend(Handle waiting) { waiting.promise().state->BeginWait(std::move(wait)); }

// Only moves `current` to the nested routine. Control then returns to the loop in RunToNextWait,
// which finds no wait set and resumes the nested one.
void Routine::NestedAwaiter::await_suspend(Handle waiting) const {
    promise_type& promise = nested._handle.promise();
    promise.state = waiting.promise().state;
    promise.caller = waiting;
    promise.state->current = nested._handle;
}

void Routine::NestedAwaiter::await_resume() const {
    // Rethrown inside the awaiting routine, which may catch it like the failure of a plain call.
    if (const std::exception_ptr failure = nested._handle.promise().failure) std::rethrow_exception(failure);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) const {
    return {Until([other] { return !other.IsRunning(); })};
}

void RoutineState::ResumeDue() { ResumeWaiting(false); }

void RoutineState::ResumeAtEndOfFrame() { ResumeWaiting(true); }

void RoutineState::ResumeWaiting(bool isEndOfFrame) {
    // Routines resumed below add themselves to the emptied `waiting`, so none runs twice in one
    // pass.
    std::vector<std::shared_ptr<RoutineState>> earlier = std::exchange(waiting, {});
    for (std::shared_ptr<RoutineState>& state : earlier) {
        if (state->isOver || (state->_wait->kind == Wait::Kind::kEndOfFrame) != isEndOfFrame) continue;
        // The slot is emptied because Resume lists the state anew; the temporary pointer keeps it
        // alive meanwhile.
        if (state->IsDue()) std::exchange(state, nullptr)->Resume();
    }
    std::erase_if(earlier, [](const auto& state) { return !state || state->isOver; });
    earlier.insert(earlier.end(), waiting.begin(), waiting.end());
    waiting = std::move(earlier);
}

void RoutineState::StopAll() {
    for (const auto& state : std::exchange(waiting, {})) state->Stop();
}

void RoutineState::Start(Routine routine) {
    current = routine._handle;
    current.promise().state = this;
    _root = std::move(routine);
    Resume();
}

void RoutineState::Stop() {
    isOver = true;
    // A running coroutine cannot be destroyed, so Resume or IsDue releases it once its code has
    // returned.
    if (!_isExecuting) Release();
}

void RoutineState::BeginWait(Wait next) {
    _waitFrame = Time::FrameCount();
    // Seconds(0.5) begun at 2.0 is due from 2.49999.
    _dueTime = (next.kind == Wait::Kind::kRealSeconds ? RealTime::Now() : Time::Now()) + next.amount - kTimeTolerance;
    _wait = std::move(next);
}

bool RoutineState::IsDue() {
    const int frames = Time::FrameCount() - _waitFrame;
    switch (_wait->kind) {
        case Wait::Kind::kEndOfFrame: return true;
        case Wait::Kind::kFrames: return frames >= _wait->amount;
        case Wait::Kind::kSeconds: return frames > 0 && Time::Now() >= _dueTime;
        case Wait::Kind::kRealSeconds: return frames > 0 && RealTime::Now() >= _dueTime;
        case Wait::Kind::kUntil: break;
    }
    // The condition was already tested in this frame, by await_ready.
    if (frames == 0) return false;

    // The condition is the routine's own code, and may fail or stop it like any other.
    bool holds = false;
    _isExecuting = true;
    try {
        holds = _wait->condition();
    } catch (...) {
        Fail();
    }
    _isExecuting = false;
    if (isOver) Release();
    return holds && !isOver;
}

void RoutineState::Resume() {
    _isExecuting = true;
    try {
        RunToNextWait();
    } catch (...) {
        Fail();
    }
    _isExecuting = false;
    if (isOver) return Release();
    waiting.push_back(shared_from_this());
}

void RoutineState::RunToNextWait() {
    _wait.reset();
    // If A awaits B and B awaits Seconds(1), the loop resumes A, then B, and ends as B sets
    // `_wait`. Later it resumes B, and when B is done goes back to A.
    while (!_wait) {
        current.resume();
        if (!current.done()) continue;
        const Routine::promise_type& promise = current.promise();
        if (!promise.caller) {
            isOver = true;
            if (promise.failure) std::rethrow_exception(promise.failure);
            return;
        }
        current = promise.caller;
    }
}

void RoutineState::Fail() {
    isOver = true;
    LogCurrentException("A routine or delayed call of " + TypeName(*ownerType));
}

void RoutineState::Release() {
    // Moved out first, because the destructors of a routine's locals may stop it again.
    const std::shared_ptr<void> captures = std::exchange(body, nullptr);
    const std::optional<Routine> root = std::exchange(_root, std::nullopt);
    // Locals die in reverse order: the wait, then the coroutine frames, and last the captures that
    // those frames use.
    const std::optional<Wait> wait = std::exchange(_wait, std::nullopt);
}

}  // namespace veltrune
