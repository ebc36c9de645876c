#pragma once

#include <utility>
#include <vector>

#include "engine/base/action.h"

namespace veltrune {

/// The callbacks of one widget event, in the order in which they were added.
class ActionList {
public:
    void Add(Action action) {
        if (action) _actions.push_back(std::move(action));
    }
    /// Makes `action` the only entry.
    void Set(Action action) {
        Clear();
        Add(std::move(action));
    }
    void Clear() { _actions.clear(); }
    bool IsEmpty() const { return _actions.empty(); }

    /// Runs a copy, so an entry may change the list.
    void Invoke() const {
        for (const Action& action : std::vector(_actions)) action();
    }

private:
    std::vector<Action> _actions;
};

}  // namespace veltrune
