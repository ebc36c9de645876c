/*
 * Turns touch events on an object into calls of the handlers registered for them. A click runs its
 * handlers as one click process of SceneBase, with a count of those still to report back. Drag
 * steps add up in _total, which picks the direction at each step and, at the end, the swipe.
 */
#include "framework/widget/widget_touch.h"

#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/widget.h"
#include "framework/scene/scene_base.h"

namespace veltrune {

void WidgetTouch::OnCreate() {
    if (!GetComponent<BoxCollider>()) FitCollider(GetObject());
}

void WidgetTouch::OnDisable() { SceneBase::EndClickProcess(*this); }

void WidgetTouch::OnPress(bool isDown) { (isDown ? _onPressEventList : _onReleaseEventList).Invoke(); }

void WidgetTouch::SetOnClickEvent(MyClickProcess::Callback callback) {
    if (callback) _onClickEventList.push_back(std::move(callback));
}

void WidgetTouch::OnClick() { SceneBase::TryClickProcess(*this); }

bool WidgetTouch::RunClickProcess() {
    // Handlers that never ended, because they failed or the object was hidden, must not hold this click's lock.
    _nowClickProcessCount = 0;
    // Runs over a copy, as a handler may add or clear click handlers and so upset the loop.
    for (const MyClickProcess::Callback& handler : std::vector(_onClickEventList)) {
        ++_nowClickProcessCount;
        handler(Bind(&WidgetTouch::EndClickProcess));
    }
    // Handlers that ended at once are already counted off, so true means that one is still
    // running.
    return _nowClickProcessCount > 0;
}

void WidgetTouch::EndClickProcess() {
    if (--_nowClickProcessCount > 0) return;
    SceneBase::EndClickProcess(*this);
    _nowClickProcessCount = 0;
}

// With x before y, atan2 measures from straight up: (0, 1) gives 0, (1, 0) and (-1, 0) both give
// 90, (0, -1) gives 180. Callers tell left from right by the sign of x.
float WidgetTouch::Angle() const { return glm::degrees(std::atan2(std::abs(_total.x), _total.y)); }

void WidgetTouch::OnDrag(Vec2 delta) {
    _total += delta;
    const float angle = Angle();
    const ActionList& side = _total.x < 0 ? _onDragLeftEventList : _onDragRightEventList;
    const ActionList& directed = angle <= 45 ? _onDragUpEventList : angle <= 135 ? side : _onDragDownEventList;
    (directed.IsEmpty() ? _onDragEventList : directed).Invoke();
}

void WidgetTouch::OnDragEnd() {
    _onDragEndEventList.Invoke();
    const float distance = glm::length(_total);
    // Measured from start to end, not along the path: 300 out and 300 back is no swipe.
    if (distance < kSwipeDistanceLower || distance > kSwipeDistanceUpper) return;

    // A diagonal between 45 and 60 degrees is too unclear to be any swipe.
    const float angle = Angle();
    if (angle <= 45) {
        _onSwipeUpList.Invoke();
    } else if (angle > 120) {
        _onSwipeDownList.Invoke();
    } else if (angle > 60) {
        (_total.x < 0 ? _onSwipeLeftList : _onSwipeRightList).Invoke();
    }
}

VELTRUNE_COMPONENT(WidgetTouch);

}  // namespace veltrune
