#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/layers.h"

namespace veltrune {

/// Whether a walk through a subtree enters inactive objects.
enum class Include { kActive, kInactiveToo };

/// A node of the scene tree, which owns it: a name, a transform, components and children.
///
/// Space is left-handed with y up. Euler angles are degrees, applied z, then x, then y; yaw 90 faces +x.
class Object final : public Trackable {
public:
    ~Object();

    /// An empty object, on its parent's layer.
    static Ref<Object> Create(std::string name, Ref<Object> parent = nullptr);
    /// A copy of this subtree with the same name and local values; see `Component::CopyFrom`.
    Ref<Object> Clone(Ref<Object> parent = nullptr) const;

    /// Destroys the subtree at the end of the frame. Handles work until then, but from now on it is not found,
    /// counted, hit or drawn.
    void Destroy();
    void DestroyChildren();
    bool IsDoomed() const { return _isDoomed; }
    /// A root object so marked survives scene changes, with all that is under it.
    void SetPersistent(bool persistent = true) { _isPersistent = persistent; }
    bool IsPersistent() const { return _isPersistent; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by "/".
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    Layer GetLayer() const { return _layer; }
    void SetLayer(Layer layer);
    void SetLayerRecursively(Layer layer, Include include = Include::kInactiveToo);

    bool IsActiveSelf() const { return _isActiveSelf; }
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    void SetActive(bool active);

    // Hierarchy

    Ref<Object> Parent() const { return _parent; }
    /// Makes this the last child of `parent`, or a root. The local values stay unless `keepWorld` is set.
    void SetParent(Ref<Object> parent, bool keepWorld = false);
    /// True for the ancestor itself too.
    bool IsUnder(const Object& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Null when out of range.
    Ref<Object> Child(int index) const;
    /// A snapshot, so the tree may change while it is walked.
    std::vector<Ref<Object>> Children() const;
    /// The lists themselves, for fast walks that change nothing. The components include doomed ones.
    const std::vector<std::unique_ptr<Object>>& ChildList() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& ComponentList() const { return _components; }
    static const std::vector<std::unique_ptr<Object>>& RootList();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// This and its descendants, depth-first. With `kActive`, only those active in the hierarchy.
    std::vector<Ref<Object>> Subtree(Include include = Include::kActive) const;

    /// The descendant at "Popup/Label", active or not; a trailing "/" is allowed. Null, silently, when there is none.
    Ref<Object> Find(std::string_view path) const;
    template <class T>
    Ref<T> Find(std::string_view path) const {
        Ref<Object> found = Find(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    /// Like Find, but a missing child or component throws an error that names the path.
    Object& At(std::string_view path) const;
    template <class T>
    T& At(std::string_view path) const {
        Ref<T> found = At(path).GetComponent<T>();
        if (!found) RaiseMissing(path, typeid(T));
        return *found;
    }

    /// Looks everywhere for a name, or a path that begins at any object. Active objects are preferred; an inactive
    /// one is found only by a path of several names.
    static Ref<Object> FindInScene(std::string_view path);
    /// Active objects, in tree order.
    static std::vector<Ref<Object>> FindAllWithTag(std::string_view tag);
    /// The first `T` on an active object.
    template <class T>
    static Ref<T> FindComponentInScene() {
        for (const Ref<Object>& root : Roots()) {
            if (Ref<T> found = root->GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }
    static std::vector<Ref<Object>> Roots();
    /// Changes whenever any object's parent, order, activity, layer or set of components does; for caches.
    static std::uint32_t TreeVersion();

    // Components. A lookup matches subclasses and interfaces too.

    template <std::derived_from<Component> T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        return static_cast<T&>(Attach(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    Ref<T> GetComponent() const {
        return FirstComponent<T>();
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    template <class T = Component>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        CollectComponents(found);
        return found;
    }
    /// The first in this object and its descendants, depth-first.
    template <class T>
    Ref<T> GetComponentInChildren(Include include = Include::kActive) const {
        if (include == Include::kActive && !_isActiveInHierarchy) return nullptr;
        if (T* own = FirstComponent<T>()) return own;
        for (const auto& child : _children) {
            if (Ref<T> found = child->GetComponentInChildren<T>(include)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Include include = Include::kActive) const {
        std::vector<Ref<T>> found;
        for (const Ref<Object>& object : Subtree(include)) object->CollectComponents(found);
        return found;
    }
    /// The nearest, starting at this object.
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Object* object = this; object; object = object->_parent) {
            if (T* found = object->FirstComponent<T>()) return found;
        }
        return nullptr;
    }
    /// Destroys every `T` on this object.
    template <class T>
    void RemoveComponents() {
        for (const Ref<T>& component : GetComponents<T>()) component->DestroyComponent();
    }

    /// A component that belongs to no object yet; for Attach.
    template <std::derived_from<Component> T, class... Args>
    static std::unique_ptr<Component> MakeComponent(Args&&... args) {
        std::unique_ptr<Component> component(new T(std::forward<Args>(args)...));
        component->_overridesUpdate = !requires {
            { &T::OnUpdate } -> std::same_as<void (Component::*)()>;
        };
        if constexpr (sizeof...(Args) == 0) component->_factory = &MakeComponent<T>;
        return component;
    }
    /// Adds a component, lets it read `authored`, and creates it.
    Component& Attach(std::unique_ptr<Component> component, const TemplateNode* authored = nullptr);

    // Transform

    const Vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& rotation);
    /// Each angle in [0, 360).
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& scale);

    Vec3 Position() const { return Vec3(WorldMatrix()[3]); }
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    /// The local scales from the root down, multiplied axis by axis.
    Vec3 WorldScale() const;

    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;
    /// Turns +z towards a world point.
    void LookAt(const Vec3& target, const Vec3& up = {0, 1, 0});
    /// Local to world.
    Vec3 TransformPoint(const Vec3& point) const;
    /// World to local. An axis scaled to nothing gives 0.
    Vec3 InverseTransformPoint(const Vec3& point) const;

    const Mat4& WorldMatrix() const {
        if (_isWorldStale) RefreshWorld();
        return _world;
    }
    /// Changes whenever WorldMatrix does; for caches.
    std::uint32_t WorldVersion() const {
        if (_isWorldStale) RefreshWorld();
        return _worldVersion;
    }

    /// Makes a tree whose components are created only once all of it stands; for templates and clones.
    static Ref<Object> Assemble(std::string name, Ref<Object> parent, const std::function<void(Object&)>& build);

private:
    friend class Component;
    friend class Template;
    friend class World;
    using List = std::vector<std::unique_ptr<Object>>;

    explicit Object(std::string name);

    template <class T>
    T* FirstComponent() const {
        for (const auto& component : _components) {
            if (component->_isDoomed) continue;
            if (T* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    void CollectComponents(std::vector<Ref<T>>& found) const {
        for (const auto& component : _components) {
            if (component->_isDoomed) continue;
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
    }
    [[noreturn]] void RaiseMissing(std::string_view path, const std::type_info& type) const;

    List& Siblings() const;
    std::unique_ptr<Object> Detach();
    void CopyInto(Object& copy) const;
    static Ref<Object> BeginAssembly(std::string name, Ref<Object> parent);
    void FinishAssembly();
    void CollectChildrenFirst(std::vector<Component*>& components);
    void Adopt(std::unique_ptr<Object> self, Object* parent);
    void InheritState();
    void NotifyActivity();
    void MarkWorldStale();
    void RefreshWorld() const;

    std::string _name;
    std::string _tag;
    Object* _parent = nullptr;
    List _children;
    std::vector<std::unique_ptr<Component>> _components;
    Layer _layer = Layer::kDefault;
    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = true;
    bool _isPersistent = false;
    bool _isDoomed = false;
    bool _isDetached = false;
    bool _isAssembling = false;

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    /// The angles as they were set, since several triples give one rotation.
    Vec3 _localEuler{0};
    bool _isEulerKnown = true;
    mutable bool _isWorldStale = true;
    mutable std::uint32_t _worldVersion = 0;
    mutable Mat4 _world{1};
};

}  // namespace veltrune
