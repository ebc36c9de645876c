#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/base/action.h"

namespace veltrune {

/// Owns the instances of all `Singleton`s.
class Singletons {
public:
    /// Frees the instances that `DelInstance` has replaced. A new scene calls it: by then the routines and callbacks
    /// that could still point at them are gone.
    static void ReleaseRetired();

    /// Frees every instance, newest first, so that the client can start afresh within one process.
    static void DestroyAll();

private:
    template <class T>
    friend class Singleton;

    static std::recursive_mutex& Mutex();
    static void Adopt(std::shared_ptr<void> instance, Action forget);
    static void Retire(const void* instance);
};

/// The one instance of a plain class, made on first use. Keep what outlives a scene in one of these and not in a
/// static, so that a restart clears it.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        if (T* instance = _instance) return *instance;
        std::scoped_lock lock(Singletons::Mutex());
        if (!_instance) Create();
        return *_instance;
    }

    /// Replaces the instance by a fresh one. The old one stays alive for now, so it may be the caller.
    static void DelInstance() {
        std::scoped_lock lock(Singletons::Mutex());
        Singletons::Retire(_instance.load());
        Create();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static void Create() {
        T* instance = new T;
        _instance = instance;
        Singletons::Adopt(std::shared_ptr<void>(instance, [](void* owned) { delete static_cast<T*>(owned); }),
                          [] { _instance = nullptr; });
    }

    static inline std::atomic<T*> _instance = nullptr;
};

}  // namespace veltrune
