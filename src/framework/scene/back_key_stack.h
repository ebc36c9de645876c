#pragma once

#include <vector>

#include "engine/base/action.h"

namespace veltrune {

/// The way back through a scene's pages: a page that opens another pushes the action that returns to it.
class BackKeyStack {
public:
    void Clear() { _callbackList.clear(); }
    /// Null pops.
    void Set(Action callback);
    /// Runs the top action; false when there is none.
    bool GoBack() const;

    bool _backKeyEnable = false;

private:
    std::vector<Action> _callbackList;
};

}  // namespace veltrune
