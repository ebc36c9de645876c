#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace veltrune {

/// Thrown when an empty handle, or one whose target is gone, is used.
class DeadRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
    [[noreturn]] static void Raise(const std::type_info& handleType);
};

/// The result of `Trackable::Bind`.
template <class F>
struct BoundCallback {
    const std::uint32_t* slot;
    std::uint32_t id;
    mutable F callback;

    template <class... Args>
    std::invoke_result_t<F&, Args...> operator()(Args&&... args) const {
        bool isCallable = *slot == id;
        if constexpr (requires { callback.target_type(); }) isCallable = isCallable && callback;
        if (!isCallable) return std::invoke_result_t<F&, Args...>();
        return callback(std::forward<Args>(args)...);
    }
};

/// Anything that a Ref can point at and that callbacks can be bound to. Objects and components are; a plain class
/// may be. Made and deleted on the main thread.
class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    /// Never 0, never reused, and growing in creation order.
    std::uint32_t InstanceId() const { return _id; }

    /// Wraps a callable of any signature so that it is skipped (and gives a default result) once this is gone.
    template <class F>
        requires(!std::is_member_function_pointer_v<F>)
    auto Bind(F callback) const {
        return BoundCallback<F>{_slot, _id, std::move(callback)};
    }

    /// `Bind(&Popup::Close)`, or with leading arguments: `Bind(&Popup::Select, index)`.
    template <class Method, class T, class... Leading>
    auto Bind(Method T::* method, Leading... leading) {
        return Bind([self = static_cast<T*>(this), method, leading...]<class... Args>(
                        Args&&... args) -> std::invoke_result_t<Method T::*, T*, const Leading&..., Args...> {
            return (self->*method)(leading..., std::forward<Args>(args)...);
        });
    }

protected:
    Trackable();
    ~Trackable();

    /// Makes every handle read as null from now on.
    void Expire() { *_slot = 0; }

private:
    template <class>
    friend class Ref;

    std::uint32_t _id;
    /// Holds `_id` while this lives. Slots are recycled but never freed, so a stale handle can always be tested.
    std::uint32_t* _slot;
};

/// A weak handle: it reads as null once its target is destroyed, and `->` then throws. It converts from `T*` and `T&`
/// and to `T*`, so it is tested and compared like a pointer. `T` may be incomplete where a Ref is only held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (!target) return;
        const Trackable& tracked = *target;
        _slot = tracked._slot;
        _id = tracked._id;
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(static_cast<T*>(&target)) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : _target(other.Get()), _slot(other._slot), _id(other._id) {}

    T* Get() const { return _slot && *_slot == _id ? _target : nullptr; }
    operator T*() const { return Get(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        T* target = Get();
        if (!target) DeadRefError::Raise(typeid(T*));
        return target;
    }

    /// The same target as another type; null when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    /// The target's instance id, which outlives it; 0 for an empty handle.
    std::uint32_t Id() const { return _id; }

private:
    template <class>
    friend class Ref;

    T* _target = nullptr;
    const std::uint32_t* _slot = nullptr;
    std::uint32_t _id = 0;
};

}  // namespace veltrune

/// Keys keep their place in a map or set when their targets die.
template <class T>
struct std::less<veltrune::Ref<T>> {
    bool operator()(const veltrune::Ref<T>& a, const veltrune::Ref<T>& b) const { return a.Id() < b.Id(); }
};
