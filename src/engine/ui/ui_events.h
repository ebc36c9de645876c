#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/core/ref.h"

namespace veltrune {

class BoxCollider;
class Object;

/// Inherited, beside Component, by whatever reacts to touches on its object's collider.
///
/// A gesture goes to the listeners that were enabled when it began, wherever the pointer then moves:
/// `OnPress(true)`, and then either `OnPress(false)`, `OnClick`, or `OnDragStart`, `OnDrag`..., `OnDragEnd`,
/// `OnPress(false)`.
class UiEventListener {
public:
    virtual void OnPress(bool /*isDown*/) {}
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    /// In screen pixels, y up. The steps add up to the whole way from the press.
    virtual void OnDrag(Vec2 /*delta*/) {}
    virtual void OnDragEnd() {}
    /// A drag, begun anywhere, came onto or left this object.
    virtual void OnDragOver() {}
    virtual void OnDragOut() {}
    virtual void OnHover(bool /*isOver*/) {}

    /// Whether gestures on descendants come here too, unless a nearer listener says the same (scroll views, sliders).
    virtual bool ListensToDescendants() const { return false; }

protected:
    ~UiEventListener() = default;
};

/// Finds what is under the pointer and sends the events, once a frame.
namespace UiEvents {

/// Screen pixels that the pointer must travel before a press becomes a drag.
inline constexpr float kDragThreshold = 24;

/// Below this, a collider's picture counts as faded to nothing.
inline constexpr float kLeastVisibleAlpha = 0.001f;
/// A mask that fades in starts from this rather than from nothing, which would catch no touch: one in the frame that
/// brings the mask up would reach what lies under it.
inline constexpr float kMaskFadeFirst = 0.01f;
static_assert(kMaskFadeFirst > kLeastVisibleAlpha);

/// The object of the frontmost collider at a screen point on the UI layers, by drawing order. What is clipped away
/// or faded to nothing is not hit.
Ref<Object> Pick(Vec2 screen);
/// The object that the running gesture began on.
Ref<Object> Pressed();
bool IsDragging();

/// A screen point in an object's local space.
Vec2 ScreenToLocal(const Object& object, Vec2 screen);
/// Where a local point shows; nothing when no camera draws the object.
std::optional<Vec2> LocalToScreen(const Object& object, const Vec3& local);

}  // namespace UiEvents
}  // namespace veltrune
