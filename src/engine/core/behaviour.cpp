/*
 * Runs a component's routines and answers messages sent to its object by name. Both StartRoutine
 * overloads and both delays end in Start, which lists a handle in `_routines`, so that
 * StopAllRoutines can end them on deactivation or destruction.
 */
#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/routine_state.h"

namespace veltrune {
namespace {

// The parameters are taken by value so that they live in the coroutine's frame after the caller
// has returned.
Routine CallLater(Wait wait, Action action) {
    co_await std::move(wait);
    if (action) action();
}

}  // namespace

Behaviour::~Behaviour() { StopAllRoutines(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Start(std::move(routine), nullptr); }

RoutineHandle Behaviour::StartRoutine(std::function<Routine()> body) {
    // A lambda's captures live in the lambda, not in the coroutine's frame. The body is therefore
    // called from shared storage, which Start hands to the routine's state.
    const auto kept = std::make_shared<std::function<Routine()>>(std::move(body));
    return Start((*kept)(), kept);
}

RoutineHandle Behaviour::Delay(float seconds, Action action) {
    return StartRoutine(CallLater(Seconds(seconds), std::move(action)));
}

RoutineHandle Behaviour::RealDelay(float seconds, Action action) {
    return StartRoutine(CallLater(RealSeconds(seconds), std::move(action)));
}

RoutineHandle Behaviour::Start(Routine routine, std::shared_ptr<void> captures) {
    if (!GetObject().IsActiveInHierarchy()) {
        Log::Warning("A routine was not started: \"{}\" is inactive", GetObject().Path());
        return {};
    }
    const auto state = std::make_shared<RoutineState>();
    state->ownerType = &typeid(*this);
    state->body = std::move(captures);
    // Finished routines are dropped at each start, so the list does not grow for as long as the
    // component lives.
    std::erase_if(_routines, [](const RoutineHandle& other) { return !other.IsRunning(); });
    // Listed before it runs: the body runs up to its first wait inside the next call, and a
    // StopAllRoutines made there must find it.
    _routines.emplace_back(state);
    state->Start(std::move(routine));
    return RoutineHandle(state);
}

void Behaviour::StopAllRoutines() {
    // The list is emptied first, so whatever stopping a routine sets off may change `_routines`
    // without disturbing this loop.
    for (const RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
}

void Behaviour::OnMessage(std::string name, std::function<void(const Json&)> handler) {
    std::erase_if(_messageHandlers, [&](const auto& entry) { return entry.first == name; });
    _messageHandlers.emplace_back(std::move(name), std::move(handler));
}

void Behaviour::OnMessage(std::string name, Action handler) {
    OnMessage(std::move(name), [handler = std::move(handler)](const Json&) { Call(handler); });
}

bool SendMessage(const Object& target, std::string_view name, const Json& argument) {
    bool isHandled = false;
    for (const Ref<Behaviour>& behaviour : target.GetComponents<Behaviour>()) {
        const auto& handlers = behaviour->_messageHandlers;
        const auto entry = std::ranges::find_if(handlers, [name](const auto& e) { return e.first == name; });
        if (entry == handlers.end()) continue;
        Call(entry->second, argument);
        isHandled = true;
    }
    return isHandled;
}

bool SendMessage(const Object& target, std::string_view name) { return SendMessage(target, name, Json()); }

}  // namespace veltrune
