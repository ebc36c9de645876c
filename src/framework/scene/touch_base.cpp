/*
 * Reads the pointer and the back key once per call and turns them into the callbacks of a touch:
 * began, then kept or moved, then ended. Positions reach the callbacks in world units, and the
 * previous one is stored to measure each frame's step.
 */
#include "framework/scene/touch_base.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/screen.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

/// How far a touch may travel in one frame, in world units along any axis, and still be a hold.
constexpr float kDeadZone = 0.1f;

Vec3 TouchWorldPoint() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return Vec3(0);
    return camera->ScreenToWorldPoint({Vec2(TouchUtils::GetTouchPosition()), camera->GetObject().Position().y});
}

}  // namespace

TouchStatus TouchUtils::GetTouchStatus() {
    if (Input::IsPointerPressed()) return TouchStatus::kBegan;
    if (Input::IsPointerReleased()) return TouchStatus::kEnded;
    return Input::IsPointerHeld() ? TouchStatus::kMoved : TouchStatus::kNone;
}

Vec3 TouchUtils::GetTouchPosition() {
    // Without a touch the position is zero, which a caller cannot tell from a touch at the origin.
    return GetTouchStatus() == TouchStatus::kNone ? Vec3(0) : Vec3(Input::PointerPosition(), 0);
}

Vec2 TouchUtils::GetTouchWidgetPosition() {
    // Moves the origin to the screen's centre before scaling: on a 1280 by 720 screen, the point
    // (1280, 720) becomes (640, 360) times the display rate.
    return (Vec2(GetTouchPosition()) - Screen::Size() / 2.0f) * GameUtils::GetDisplayRate();
}

bool TouchUtils::IsAndroidBackKey() { return Input::IsBackKeyPressed(); }

void TouchBase::SetIsActive(bool touch, bool backKey) {
    _isActives[kActiveIxTouch] = touch;
    _isActives[kActiveIxBackKey] = backKey;
}

void TouchBase::TouchMethod() {
    // The back key takes the whole frame; no touch callback runs in it.
    if (_isActives[kActiveIxBackKey] && TouchUtils::IsAndroidBackKey()) return Call(_androidBackKey);
    if (!IsActiveTouch()) return;

    const Vec3 position = TouchWorldPoint();
    switch (TouchUtils::GetTouchStatus()) {
        case TouchStatus::kBegan:
            Call(_touchBegan, position);
            _keepTime = 0;
            _isMoved = false;
            break;
        case TouchStatus::kMoved: Continue(position, true); break;
        case TouchStatus::kStationary: Continue(position, false); break;
        case TouchStatus::kCanceled: Call(_touchCanceled, position); break;
        case TouchStatus::kEnded: Call(_touchEnded, position); break;
        case TouchStatus::kNone: break;
    }
    // Stored on the first frame too, so the first step is measured from where the touch began.
    _prevTouchPos = position;
}

void TouchBase::Continue(const Vec3& position, bool canLeaveDeadZone) {
    const Vec3 step = glm::abs(position - _prevTouchPos);
    // The step is per frame, not from the start: five steps of 0.08 cover 0.4 and are still a
    // hold, while a single 0.12 makes it a move. It then stays a move until the next touch begins.
    if (_isMoved || (canLeaveDeadZone && std::max({step.x, step.y, step.z}) > kDeadZone)) {
        Call(_touchMoved, position);
        _isMoved = true;
        return;
    }
    _keepTime += Time::DeltaTime();
    Call(_touchKeep, _keepTime);
}

}  // namespace veltrune
