#pragma once

#include <string_view>

#include "engine/base/action.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "framework/layer_utils.h"

namespace veltrune {

class SceneObject;

/// The game's short operations on one object. A `BehaviourBase` has them for its own object, and a `SceneObject`
/// handle for any other. Positions and rotations are world values unless the name says local.
class SceneObjectExtension {
public:
    void SetActive(bool flg) const { Target().SetActive(flg); }
    /// Whether the object and all its ancestors are active.
    bool GetActive() const { return Target().IsActiveInHierarchy(); }
    void DestroySceneObject() const { Target().Destroy(); }

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) const {
        return Target().template AddComponent<T>(std::forward<Args>(args)...);
    }
    template <class T>
    Ref<T> GetComponent() const {
        return Target().template GetComponent<T>();
    }
    /// Every `T` on the object itself.
    template <class T>
    void RemoveComponent() const {
        Target().template RemoveComponents<T>();
    }

    SceneObject GetParent() const;
    /// Keeps the local values. With `scaleFactor` the local scale is first divided by the parent's.
    void SetParent(Ref<Object> parent, bool scaleFactor = false, bool worldPositionStays = false) const;
    /// The descendant at "Popup/Label", active or not. A missing one is logged as an error and gives null.
    SceneObject GetChildren(std::string_view path) const;
    template <class T>
    Ref<T> GetChildren(std::string_view path) const;
    /// For a child that may be absent: nothing is logged.
    SceneObject FindChild(std::string_view path) const;

    // The forms without z keep it.
    Vec3 GetPosition() const { return Target().Position(); }
    void SetPosition(const Vec3& position) const { Target().SetPosition(position); }
    void SetPosition(const Vec2& position) const { SetPosition(position.x, position.y); }
    void SetPosition(float x, float y) const;
    void SetPosition(float x, float y, float z) const;
    void SetPositionX(float x) const;
    void SetPositionY(float y) const;
    void SetPositionZ(float z) const;
    Vec3 GetLocalPosition() const { return Target().LocalPosition(); }
    void SetLocalPosition(const Vec3& position) const { Target().SetLocalPosition(position); }
    void SetLocalPosition(const Vec2& position) const { SetLocalPosition(position.x, position.y); }
    void SetLocalPosition(float x, float y) const;
    void SetLocalPosition(float x, float y, float z) const;
    void SetLocalPositionX(float x) const;
    void SetLocalPositionY(float y) const;
    void SetLocalPositionZ(float z) const;

    Vec3 GetLocalScale() const { return Target().LocalScale(); }
    /// For objects that are scaled alike on all axes.
    float GetLocalScaleSame() const { return GetLocalScale().x; }
    void SetLocalScale(const Vec3& scale) const { Target().SetLocalScale(scale); }
    void SetLocalScale(float scale) const { SetLocalScale(Vec3(scale)); }
    void SetLocalScaleX(float x) const;
    void SetLocalScaleY(float y) const;
    void SetLocalScaleZ(float z) const;
    void SetLocalScaleAllChildren(const Vec3& scale) const;
    void SetLocalScaleAllChildren(float scale) const { SetLocalScaleAllChildren(Vec3(scale)); }

    Vec3 GetRotate() const { return Target().EulerAngles(); }
    void SetRotate(const Vec3& degrees) const { Target().SetEulerAngles(degrees); }
    void SetRotate(float x, float y, float z) const { SetRotate(Vec3(x, y, z)); }

    /// The widget's size times the local scale; nothing without a widget.
    Vec2 GetSize() const;
    float GetWidth() const { return GetSize().x; }
    float GetHeight() const { return GetSize().y; }

    // "AllChildren" means the object and its active descendants, except where noted.
    void SetLayer(LayerKind kind) const { Target().SetLayer(kind); }
    void SetLayer(const Object& other) const { SetLayer(other.GetLayer()); }
    /// Reaches inactive descendants too.
    void SetLayerAllChildren(LayerKind kind) const;
    void SetLayerAllChildren(const Object& other) const;
    void SetSortingLayer(SortingLayerKind kind) const;
    void SetSortingLayerAllChildren(SortingLayerKind kind) const;
    /// A panel takes the order as its depth too.
    void SetSortingOrder(int order) const;
    void SetSortingOrderAllChildren(int order) const;
    /// Leaves the depths of panels as they are.
    void SetSortingOrderOnlyAllChildren(int order) const;

    // A new tween replaces a running one of its kind. Unless an ease is named, a tween with an end action is linear,
    // and so is any scaling; plain moves and turns ease out exponentially.
    void MoveTo(const Vec3& position, float time, Ease ease = Ease::kOutExpo, Action onEnd = nullptr) const;
    void MoveTo(const Vec3& position, float time, Action onEnd) const;
    void RotateTo(const Vec3& degrees, float time, Ease ease = Ease::kOutExpo, Action onEnd = nullptr) const;
    void RotateTo(const Vec3& degrees, float time, Action onEnd) const;
    void ScaleTo(const Vec3& scale, float time, Ease ease = Ease::kLinear, Action onEnd = nullptr) const;
    void ScaleTo(const Vec3& scale, float time, Action onEnd) const;

protected:
    ~SceneObjectExtension() = default;

private:
    virtual Object& Target() const = 0;
};

/// A `Ref<Object>` with the game's operations: `GetChildren("Icon").SetLocalPositionX(40)`. `->` reaches the object.
class SceneObject final : public Ref<Object>, public SceneObjectExtension {
public:
    SceneObject() = default;
    SceneObject(std::nullptr_t) {}
    SceneObject(Ref<Object> object) : Ref<Object>(object) {}
    SceneObject(Object* object) : Ref<Object>(object) {}
    SceneObject(Object& object) : Ref<Object>(object) {}

private:
    Object& Target() const override { return **this; }
};

template <class T>
Ref<T> SceneObjectExtension::GetChildren(std::string_view path) const {
    const SceneObject child = GetChildren(path);
    return child ? child.GetComponent<T>() : nullptr;
}

}  // namespace veltrune
