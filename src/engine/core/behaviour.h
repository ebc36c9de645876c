#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace veltrune {

/// A component that does things over time. Its routines and delayed calls end when its object is deactivated or it
/// is destroyed; merely disabling it leaves them running. On an inactive object they do not start.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Runs the routine up to its first wait before returning.
    RoutineHandle StartRoutine(Routine routine);
    /// For a lambda that is a coroutine; pass it uncalled, so that its captures live as long as it runs.
    RoutineHandle StartRoutine(std::function<Routine()> body);
    /// Calls `action` after `seconds` of game time, never in this frame. Calls due together run in scheduling order.
    RoutineHandle Delay(float seconds, Action action);
    /// Like Delay, in `RealTime`: for a wait that a server or another player keeps by the clock.
    RoutineHandle RealDelay(float seconds, Action action);
    /// Delayed calls too.
    void StopAllRoutines();

    /// Answers SendMessage on this object; replaces this component's handler of that name.
    void OnMessage(std::string name, std::function<void(const Json&)> handler);
    void OnMessage(std::string name, Action handler);

private:
    friend bool SendMessage(const Object& target, std::string_view name, const Json& argument);

    RoutineHandle Start(Routine routine, std::shared_ptr<void> captures);
    void OnObjectDeactivated() final { StopAllRoutines(); }

    std::vector<RoutineHandle> _routines;
    std::vector<std::pair<std::string, std::function<void(const Json&)>>> _messageHandlers;
};

/// Calls the handlers of that name on the object's behaviours, disabled ones too. False when there is none.
bool SendMessage(const Object& target, std::string_view name, const Json& argument);
bool SendMessage(const Object& target, std::string_view name);

}  // namespace veltrune
