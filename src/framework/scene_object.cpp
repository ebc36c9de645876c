/*
 * Carries out the short object operations by forwarding them to the engine object that `Target`
 * supplies. Setters for a single axis read the whole vector, change one component and write it
 * back. The variants for all children walk the subtree and apply the same value to each object,
 * and the tween calls pack their arguments into the engine's tween options.
 */
#include "framework/scene_object.h"

#include "engine/base/log.h"
#include "engine/draw/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "framework/rendering.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

enum Axis { kX, kY, kZ };

// Works on its own copy, so the caller's vector is untouched and the result can go straight to a
// setter.
Vec3 With(Vec3 vector, Axis axis, float value) {
    vector[axis] = value;
    return vector;
}

// Covers the renderers on this object alone; callers that want descendants walk the subtree
// themselves.
void SetRendererOrders(const Object& object, int order) {
    for (const Ref<Renderer>& renderer : object.GetComponents<Renderer>()) {
        RendererExtension::SetSortingOrder(*renderer, order);
    }
}

}  // namespace

SceneObject SceneObjectExtension::GetParent() const { return Target().Parent(); }

void SceneObjectExtension::SetParent(Ref<Object> parent, bool scaleFactor, bool worldPositionStays) const {
    // A local scale of 1 under a parent of 0.5 becomes 2, so the product of the two is 1 again.
    // Only the parent's own local scale counts, not that of its ancestors. The parent must not be
    // null here, as it is dereferenced.
    if (scaleFactor) SetLocalScale(GetLocalScale() / parent->LocalScale());
    Target().SetParent(parent, worldPositionStays);
}

// The null handle still has to be tested by the caller, because every operation on a handle
// dereferences it.
SceneObject SceneObjectExtension::GetChildren(std::string_view path) const {
    const SceneObject child = FindChild(path);
    if (!child) Log::Error("[ UIBase ]{}is not found", path);
    return child;
}

SceneObject SceneObjectExtension::FindChild(std::string_view path) const { return Target().Find(path); }

void SceneObjectExtension::SetPosition(float x, float y) const { SetPosition(x, y, GetPosition().z); }
void SceneObjectExtension::SetPosition(float x, float y, float z) const { SetPosition(Vec3(x, y, z)); }
void SceneObjectExtension::SetPositionX(float x) const { SetPosition(With(GetPosition(), kX, x)); }
void SceneObjectExtension::SetPositionY(float y) const { SetPosition(With(GetPosition(), kY, y)); }
void SceneObjectExtension::SetPositionZ(float z) const { SetPosition(With(GetPosition(), kZ, z)); }

void SceneObjectExtension::SetLocalPosition(float x, float y) const { SetLocalPosition(x, y, GetLocalPosition().z); }
void SceneObjectExtension::SetLocalPosition(float x, float y, float z) const { SetLocalPosition(Vec3(x, y, z)); }
void SceneObjectExtension::SetLocalPositionX(float x) const { SetLocalPosition(With(GetLocalPosition(), kX, x)); }
void SceneObjectExtension::SetLocalPositionY(float y) const { SetLocalPosition(With(GetLocalPosition(), kY, y)); }
void SceneObjectExtension::SetLocalPositionZ(float z) const { SetLocalPosition(With(GetLocalPosition(), kZ, z)); }

void SceneObjectExtension::SetLocalScaleX(float x) const { SetLocalScale(With(GetLocalScale(), kX, x)); }
void SceneObjectExtension::SetLocalScaleY(float y) const { SetLocalScale(With(GetLocalScale(), kY, y)); }
void SceneObjectExtension::SetLocalScaleZ(float z) const { SetLocalScale(With(GetLocalScale(), kZ, z)); }

void SceneObjectExtension::SetLocalScaleAllChildren(const Vec3& scale) const {
    SetLocalScale(scale);
    for (const Ref<Object>& object : Target().Subtree()) object->SetLocalScale(scale);
}

Vec2 SceneObjectExtension::GetSize() const {
    const Ref<Widget> widget = GetComponent<Widget>();
    // A widget of 200 by 100 at a local scale of 0.5 gives 100 by 50. Scales of ancestors are not
    // included.
    return widget ? Vec2(widget->Width(), widget->Height()) * Vec2(GetLocalScale()) : Vec2(0);
}

void SceneObjectExtension::SetLayerAllChildren(LayerKind kind) const {
    Target().SetLayerRecursively(kind, Include::kInactiveToo);
}

// Unlike the overload that takes a kind, this one passes `kActive`, so inactive descendants keep
// their layer.
void SceneObjectExtension::SetLayerAllChildren(const Object& other) const {
    SetLayer(other);
    Target().SetLayerRecursively(other.GetLayer(), Include::kActive);
}

void SceneObjectExtension::SetSortingLayer(SortingLayerKind kind) const {
    if (const Ref<Panel> panel = GetComponent<Panel>()) UIPanelExtensions::SetSortingLayer(*panel, kind);
    for (const Ref<Renderer>& renderer : Target().GetComponents<Renderer>()) {
        RendererExtension::SetSortingLayer(*renderer, kind);
    }
}

void SceneObjectExtension::SetSortingLayerAllChildren(SortingLayerKind kind) const {
    // Each reference is turned into a `SceneObject` handle, which is what gives it
    // `SetSortingLayer`.
    for (const SceneObject object : Target().Subtree()) object.SetSortingLayer(kind);
}

void SceneObjectExtension::SetSortingOrder(int order) const {
    if (const Ref<Panel> panel = GetComponent<Panel>()) UIPanelExtensions::SetSortingOrder(*panel, order);
    SetRendererOrders(Target(), order);
}

void SceneObjectExtension::SetSortingOrderAllChildren(int order) const {
    for (const SceneObject object : Target().Subtree()) object.SetSortingOrder(order);
}

// Repeats the walk instead of calling `SetSortingOrder`, since that would change panel depths as
// well. Every object gets the same order; nothing is added per level.
void SceneObjectExtension::SetSortingOrderOnlyAllChildren(int order) const {
    for (const Ref<Object>& object : Target().Subtree()) {
        if (const Ref<Panel> panel = object->GetComponent<Panel>())
            UIPanelExtensions::SetSortingOrderOnly(*panel, order);
        SetRendererOrders(*object, order);
    }
}

void SceneObjectExtension::MoveTo(const Vec3& position, float time, Ease ease, Action onEnd) const {
    Tween::MoveTo(Target(), position, {.time = time, .ease = ease, .onComplete = std::move(onEnd)});
}

// Chosen when an action directly follows the time. It has to name the linear ease, because the
// overload it calls would otherwise default to `kOutExpo`.
void SceneObjectExtension::MoveTo(const Vec3& position, float time, Action onEnd) const {
    MoveTo(position, time, Ease::kLinear, std::move(onEnd));
}

void SceneObjectExtension::RotateTo(const Vec3& degrees, float time, Ease ease, Action onEnd) const {
    Tween::RotateTo(Target(), degrees, {.time = time, .ease = ease, .onComplete = std::move(onEnd)});
}

void SceneObjectExtension::RotateTo(const Vec3& degrees, float time, Action onEnd) const {
    RotateTo(degrees, time, Ease::kLinear, std::move(onEnd));
}

void SceneObjectExtension::ScaleTo(const Vec3& scale, float time, Ease ease, Action onEnd) const {
    Tween::ScaleTo(Target(), scale, {.time = time, .ease = ease, .onComplete = std::move(onEnd)});
}

// Linear is also the default of the overload with an ease, so adding an end action does not change
// the curve of a scaling, as it does for moves and turns.
void SceneObjectExtension::ScaleTo(const Vec3& scale, float time, Action onEnd) const {
    ScaleTo(scale, time, Ease::kLinear, std::move(onEnd));
}

}  // namespace veltrune
