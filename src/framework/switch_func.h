#pragma once

#include <functional>
#include <map>
#include <stdexcept>

#include "engine/base/action.h"

namespace veltrune {

/// A current state and at most one action for each state. An owner keeps one table for each moment of a state's life
/// (start, update, end...) and sets all of them to the same state.
template <class State, class... Parameters>
class SwitchFunc {
public:
    using Function = std::function<void(Parameters...)>;

    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

    /// To replace an action, remove it first.
    void Add(State state, Function action) {
        if (!_list.emplace(state, std::move(action)).second) throw std::invalid_argument("the state has an action");
    }
    void Remove(State state) { _list.erase(state); }

    /// Runs the current state's action, if it has one. The action may remove itself.
    void Call(Parameters... arguments) const {
        const auto found = _list.find(_state);
        if (found != _list.end()) veltrune::Call(found->second, arguments...);
    }

private:
    State _state{};
    std::map<State, Function> _list;
};

template <class State, class Parameter>
using SwitchFuncParam1 = SwitchFunc<State, Parameter>;

/// An owner of `SwitchFunc` tables.
template <class State>
class SwitchFunctionInterface {
public:
    virtual void AddStateFunction() = 0;
    virtual void ChangeState(State state) = 0;

protected:
    ~SwitchFunctionInterface() = default;
};

}  // namespace veltrune
