#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace veltrune {

/// On a model's "Controller": reports the animator's states as values of the controller's enum, which must count up
/// from 0. A state that the enum does not name is not reported.
template <class Controller_T, class StateNameEnum_T = typename Controller_T::StateName>
class StateHookBase : public StateHook {
public:
    void SetController(Animator& animator) {
        if (_controller) return;
        _controller = animator.GetObject().Parent()->template GetComponent<Controller_T>();
        for (int value = 0; _controller && !_controller->GetStateName(StateNameEnum_T(value)).empty(); ++value) {
            _nameList.push_back(StateNameEnum_T(value));
        }
    }

    void OnStateEnter(Animator& animator, std::string_view state) override {
        Report(animator, state, &StateHookBase::OnEnter);
    }
    void OnStateUpdate(Animator& animator, std::string_view state) override {
        Report(animator, state, &StateHookBase::OnUpdate);
    }
    void OnStateExit(Animator& animator, std::string_view state) override {
        Report(animator, state, &StateHookBase::OnExit);
    }

protected:
    virtual void OnEnter(StateNameEnum_T /*state*/) {}
    virtual void OnExit(StateNameEnum_T /*state*/) {}
    virtual void OnUpdate(StateNameEnum_T /*state*/) {}

    Ref<Controller_T> _controller;

private:
    /// A hook is told of frames by its animator, not by the frame loop.
    using Component::OnUpdate;

    void Report(Animator& animator, std::string_view name, void (StateHookBase::*report)(StateNameEnum_T)) {
        SetController(animator);
        for (const StateNameEnum_T state : _nameList) {
            if (_controller->GetStateName(state) == name) return (this->*report)(state);
        }
    }

    std::vector<StateNameEnum_T> _nameList;
};

}  // namespace veltrune
