#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace veltrune {

/// Logs the exception being handled, with the component's type and place.
void LogFailedHook(const Component& component, std::string_view hook);

/// Calls a component's hook so that its failure is logged and goes no further.
template <class... Args>
void RunHook(Component& component, std::string_view name, void (Component::*hook)(Args...), Args... args) {
    try {
        (component.*hook)(args...);
    } catch (...) {
        LogFailedHook(component, name);
    }
}

}  // namespace veltrune
