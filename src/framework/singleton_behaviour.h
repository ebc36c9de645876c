#pragma once

#include <string_view>

#include "engine/base/log.h"
#include "framework/behaviour_base.h"

namespace veltrune {

/// A scene component that exists once. It is found, never made; `T::kClassName` names it in the log.
template <class T>
class SingletonBehaviour : public BehaviourBase {
public:
    /// Logs an error when there is none.
    static Ref<T> Instance() {
        if (!_instance) CreateInstance();
        return _instance;
    }

    /// For callers to whom its absence is no fault.
    static Ref<T> Find() {
        if (!_instance) _instance = Object::FindComponentInScene<T>();
        return _instance;
    }

    static void CreateInstance() {
        _instance = Object::FindComponentInScene<T>();
        if (!_instance) Log::Error("{}is nothing", T::kClassName);
    }

private:
    static inline Ref<T> _instance;
};

}  // namespace veltrune
