#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace veltrune {

struct RoutineState;

/// What a routine can `co_await`, besides another Routine or a RoutineHandle. Made by the functions below.
struct [[nodiscard]] Wait {
    enum class Kind { kFrames, kSeconds, kRealSeconds, kEndOfFrame, kUntil };
    Kind kind = Kind::kFrames;
    double amount = 0;
    std::function<bool()> condition = nullptr;
};

/// Game time. Always goes on in a later frame, even for 0.
Wait Seconds(double seconds);
/// The time that really passed (`RealTime`), whatever the time scale, and though frames stalled or stood still in
/// the background: for waits that a person or a server keeps by the clock.
Wait RealSeconds(double seconds);
/// 0 frames is no wait.
Wait Frames(int count);
Wait NextFrame();
/// After this frame has been drawn.
Wait EndOfFrame();
/// Tests at once, then once a frame.
Wait Until(std::function<bool()> condition);

/// A started routine or delayed call. May be dropped, copied, and kept past its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const;
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    std::weak_ptr<RoutineState> _state;
};

/// The result of a coroutine that runs across frames. It does nothing until it is given to `Behaviour::StartRoutine`
/// or awaited by another routine. Take arguments by value: references dangle after the first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(_handle, other._handle);
        return *this;
    }
    ~Routine();

private:
    friend struct RoutineState;
    struct WaitAwaiter;
    struct NestedAwaiter;

    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

struct Routine::WaitAwaiter {
    Wait wait;
    bool await_ready() const;
    void await_suspend(Handle waiting);
    void await_resume() const {}
};

struct Routine::NestedAwaiter {
    Routine nested;
    bool await_ready() const { return false; }
    void await_suspend(Handle waiting) const;
    void await_resume() const;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    /// The routine that awaits this one.
    Handle caller;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { failure = std::current_exception(); }

    WaitAwaiter await_transform(Wait wait) const { return {std::move(wait)}; }
    WaitAwaiter await_transform(RoutineHandle other) const;
    NestedAwaiter await_transform(Routine nested) const { return {std::move(nested)}; }
};

}  // namespace veltrune
