#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "framework/behaviour_base.h"
#include "fx/model/animator_state_controller.h"
#include "fx/model/fbx_event_callback_base.h"

namespace veltrune {

/// What every model's controller does whatever its enums: it binds the child "Controller".
/// On a model without that child, playing and registering do nothing.
class FBXModel : public BehaviourBase {
public:
    float GetFloat(std::string_view key) const { return _animator ? _animator->GetFloat(key) : 0; }
    void SetFloat(std::string_view key, float value);

    void OnCreate() override;

protected:
    /// Runs as the model is made. An override calls this first.
    virtual bool Init();

    bool IsStateNamed(std::string_view name) const;
    void PlayNamed(std::string_view name, float normalizeTime, std::string_view speedParamName, float speed,
                   bool force);

    Ref<Animator> _animator;
    Ref<FBXEventCallbackBase> _eventCallback;
    Ref<AnimatorStateController> _stateController;
};

/// The states or events of a model that has none.
enum class NoNames {};

/// For `GetStateName` and `GetEventName`: the name of an enum value, or nothing outside the table.
template <class Enum>
std::string NameInTable(std::span<const std::string_view> names, Enum value) {
    const auto index = static_cast<size_t>(value);
    return index < names.size() ? std::string(names[index]) : std::string();
}

/// The root component of a model, which plays its states and listens to its events by two enums.
template <class StateNameEnum_T, class EventNameEnum_T>
class FBXControllerBase : public FBXModel {
public:
    using StateName = StateNameEnum_T;
    using EventName = EventNameEnum_T;

    /// Empty for a value outside the enum.
    virtual std::string GetStateName(StateName state) const = 0;
    virtual std::string GetEventName(EventName eventName) const = 0;

    /// A state that is running is restarted only with `force`.
    void Play(StateName state, bool force = false) { Play(state, 0.0f, force); }
    void Play(StateName state, float normalizeTime, bool force = false) { Play(state, normalizeTime, "", 0, force); }
    void Play(StateName state, float normalizeTime, std::string_view speedParamName, float speed, bool force) {
        PlayNamed(GetStateName(state), normalizeTime, speedParamName, speed, force);
    }
    bool IsState(StateName state) const { return IsStateNamed(GetStateName(state)); }

    /// Replaces the event's action. It runs, with the model's root, every time the event fires.
    void AddEventCallback(EventName eventName, ObjectAction callback) {
        if (_eventCallback) _eventCallback->AddEventCallback(GetEventName(eventName), std::move(callback));
    }
    /// For an action that has no use for the root.
    void AddEventCallback(EventName eventName, Action callback) {
        AddEventCallback(eventName, ObjectAction([callback = std::move(callback)](SceneObject) { Call(callback); }));
    }
    void RemoveEventCallback(EventName eventName) {
        if (_eventCallback) _eventCallback->RemoveEventCallback(GetEventName(eventName));
    }
    /// The action is given the object that an effect row spawned at the event.
    void AddStateControllerCallback(EventName eventName, ObjectAction callback) {
        if (_stateController) _stateController->AddCallback(GetEventName(eventName), std::move(callback));
    }
};

}  // namespace veltrune
