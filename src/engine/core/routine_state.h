#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/core/routine.h"

namespace veltrune {

/// A started routine with the routines that it awaits, as the scheduler sees it. Not for game code.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    /// Resumes the routines whose wait is over, in the order in which they began to wait.
    static void ResumeDue();
    static void ResumeAtEndOfFrame();
    static void StopAll();

    void Start(Routine routine);
    void Stop();
    void BeginWait(Wait next);

    /// For messages.
    const std::type_info* ownerType = nullptr;
    /// A coroutine lambda, whose captures the routine uses.
    std::shared_ptr<void> body;
    /// The innermost awaited routine.
    Routine::Handle current;
    bool isOver = false;

private:
    static void ResumeWaiting(bool isEndOfFrame);
    bool IsDue();
    void Resume();
    void RunToNextWait();
    void Fail();
    void Release();

    std::optional<Routine> _root;
    std::optional<Wait> _wait;
    int _waitFrame = 0;
    double _dueTime = 0;
    bool _isExecuting = false;
};

}  // namespace veltrune
