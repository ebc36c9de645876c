#pragma once

#include <functional>
#include <utility>

namespace veltrune {

using Action = std::function<void()>;

/// Calls a stored callback if there is one. It calls a copy, because many callbacks replace or clear themselves.
template <class... Parameters, class... Arguments>
void Call(std::function<void(Parameters...)> callback, Arguments&&... arguments) {
    if (callback) callback(std::forward<Arguments>(arguments)...);
}

/// Empties a stored callback and then calls it, so that it runs at most once.
template <class... Parameters, class... Arguments>
void CallOnce(std::function<void(Parameters...)>& callback, Arguments&&... arguments) {
    Call(std::exchange(callback, nullptr), std::forward<Arguments>(arguments)...);
}

}  // namespace veltrune
