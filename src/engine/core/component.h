#pragma once

#include <memory>

#include "engine/core/ref.h"

namespace veltrune {

class Object;
class TemplateNode;

/// A piece of state or behaviour on an Object. Made by `Object::AddComponent` or by a template.
///
/// Life: Read (if authored), OnCreate, OnEnable, OnStart, OnUpdate..., OnDisable, OnDestroy. An exception that leaves a
/// hook is logged and goes no further.
class Component : public Trackable {
public:
    virtual ~Component();

    /// Not yet available in the constructor: use OnCreate.
    Object& GetObject() const { return *_object; }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable: enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _isLive; }

    /// Removes this component (not its object) at the end of the frame. Lookups stop finding it at once.
    void DestroyComponent();
    /// This component or its object is to be destroyed at the end of this frame.
    bool IsDoomed() const;

    /// Takes the authored fields. The object is placed and named; its children do not exist yet.
    virtual void Read(const TemplateNode& /*node*/) {}
    /// For `Object::Clone`: takes, after Read, whatever may have changed since. `source` has this very type.
    virtual void CopyFrom(const Component& /*source*/) {}

    /// Inside the add or instantiate call, on inactive objects too. A template's whole tree exists by then, and
    /// children are created before their parents.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, when first active and enabled: after the code that made it has returned, before it is updated or drawn.
    virtual void OnStart() {}
    /// Each frame while active and enabled, in creation order. A class that does not override it costs nothing.
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    /// At the end of the frame. Handles to everything that is being destroyed along with this still work.
    virtual void OnDestroy() {}
    /// The object or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    /// Lets a component that overrides OnUpdate sleep while it has nothing to do.
    void SetUpdating(bool updating);

private:
    friend class Object;
    friend class World;

    /// Unlike OnDisable, this reaches a disabled component too.
    virtual void OnObjectDeactivated() {}
    void Create();
    void RefreshLiveness();
    void Finish();

    Object* _object = nullptr;
    std::unique_ptr<Component> (*_factory)() = nullptr;
    std::shared_ptr<const TemplateNode> _authored;
    bool _isEnabled = true;
    bool _isCreated = false;
    bool _isLive = false;
    bool _isStarted = false;
    bool _isDoomed = false;
    bool _isFinished = false;
    bool _overridesUpdate = false;
    bool _isUpdating = true;
    bool _isListedForUpdate = false;
};

}  // namespace veltrune
