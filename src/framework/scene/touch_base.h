#pragma once

#include <bitset>
#include <functional>

#include "engine/base/action.h"
#include "engine/base/math.h"

namespace veltrune {

enum class TouchStatus { kBegan, kMoved, kStationary, kEnded, kCanceled, kNone = 99 };

/// The state of the one pointer in this frame. A mouse that is held counts as moved, even when it is still.
namespace TouchUtils {

TouchStatus GetTouchStatus();
inline bool isTouchBegan() { return GetTouchStatus() == TouchStatus::kBegan; }
inline bool isTouchMoved() { return GetTouchStatus() == TouchStatus::kMoved; }
inline bool isTouchStationary() { return GetTouchStatus() == TouchStatus::kStationary; }
inline bool isTouchCanceled() { return GetTouchStatus() == TouchStatus::kCanceled; }
inline bool isTouchEnded() { return GetTouchStatus() == TouchStatus::kEnded; }
/// In screen pixels; the origin while nothing touches.
Vec3 GetTouchPosition();
/// In UI units, from the centre.
Vec2 GetTouchWidgetPosition();
bool IsAndroidBackKey();

}  // namespace TouchUtils

/// Turns the pointer and the back key into calls. Positions are the world points under the pointer at height 0.
class TouchBase {
public:
    using TouchDelegate = std::function<void(Vec3 position)>;
    using TouchKeepDelegate = std::function<void(float keepTime)>;
    using KeyDownDelegate = Action;

    void SetTouchBegan(TouchDelegate handler) { _touchBegan = std::move(handler); }
    void SetTouchMoved(TouchDelegate handler) { _touchMoved = std::move(handler); }
    void SetTouchKeep(TouchKeepDelegate handler) { _touchKeep = std::move(handler); }
    void SetTouchEnded(TouchDelegate handler) { _touchEnded = std::move(handler); }
    void SetTouchCanceled(TouchDelegate handler) { _touchCanceled = std::move(handler); }
    void SetAndroidBackKey(KeyDownDelegate handler) { _androidBackKey = std::move(handler); }

    void SetIsActive(bool flg) { SetIsActive(flg, flg); }
    void SetIsActive(bool touch, bool backKey);
    bool IsActiveTouch() const { return _isActives[kActiveIxTouch]; }
    /// Whether the touch has left the dead zone; still valid when it ends.
    bool IsTouchMoved() const { return _isMoved; }

    /// The owner calls this once a frame.
    void TouchMethod();

private:
    enum { kActiveIxTouch, kActiveIxBackKey, kActiveIxMax };

    void Continue(const Vec3& position, bool canLeaveDeadZone);

    float _keepTime = 0;
    Vec3 _prevTouchPos{0};
    bool _isMoved = false;
    TouchDelegate _touchBegan;
    TouchDelegate _touchMoved;
    TouchKeepDelegate _touchKeep;
    TouchDelegate _touchEnded;
    TouchDelegate _touchCanceled;
    KeyDownDelegate _androidBackKey;
    std::bitset<kActiveIxMax> _isActives{0b11};
};

}  // namespace veltrune
