#include "framework/scene/back_key_stack.h"

namespace veltrune {

void BackKeyStack::Set(Action callback) {
    if (callback) return _callbackList.push_back(std::move(callback));
    if (!_callbackList.empty()) _callbackList.pop_back();
}

bool BackKeyStack::GoBack() const {
    if (_callbackList.empty()) return false;
    // A copy, because the action pops itself.
    const Action top = _callbackList.back();
    top();
    return true;
}

}  // namespace veltrune
