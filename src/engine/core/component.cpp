/*
 * Takes a component through its life: Create, then RefreshLiveness whenever something that decides
 * liveness changes, then Finish. One-way flags keep Create, Finish and DestroyComponent from
 * acting twice, and hooks go through RunHook, so one that throws does not stop the steps after it.
 */
#include "engine/core/component.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/hook.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace veltrune {

void LogFailedHook(const Component& component, std::string_view hook) {
    LogCurrentException(
        fmt::format("{}::{} on \"{}\"", TypeName(typeid(component)), hook, component.GetObject().Path()));
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    RefreshLiveness();
}

void Component::DestroyComponent() {
    if (std::exchange(_isDoomed, true)) return;
    World& world = World::Get();
    world._doomedComponents.push_back(this);
    ++world._treeVersion;
}

bool Component::IsDoomed() const { return _isDoomed || _object->IsDoomed(); }

void Component::SetUpdating(bool updating) {
    _isUpdating = updating;
    if (_isStarted) World::Get().Enlist(*this);
}

void Component::Create() {
    if (std::exchange(_isCreated, true)) return;
    RunHook(*this, "OnCreate", &Component::OnCreate);
    RefreshLiveness();
}

void Component::RefreshLiveness() {
    const bool isLive = _isCreated && !_isFinished && _isEnabled && _object->IsActiveInHierarchy();
    // The new state is stored before a hook runs, so an OnEnable that calls SetEnabled(false)
    // comes back in here, sees a live component and gets its OnDisable.
    if (std::exchange(_isLive, isLive) == isLive) return;
    World& world = World::Get();
    ++world._treeVersion;
    if (!isLive) return RunHook(*this, "OnDisable", &Component::OnDisable);
    world.Enlist(*this);
    RunHook(*this, "OnEnable", &Component::OnEnable);
}

void Component::Finish() {
    if (std::exchange(_isFinished, true)) return;
    // With `_isFinished` set this can only turn liveness off, so a live component gets OnDisable
    // before OnDestroy.
    RefreshLiveness();
    if (_isCreated) RunHook(*this, "OnDestroy", &Component::OnDestroy);
    OnObjectDeactivated();
}

}  // namespace veltrune
