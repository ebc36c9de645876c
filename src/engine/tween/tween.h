#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/action.h"
#include "engine/base/math.h"
#include "engine/tween/ease.h"

namespace veltrune {

class Object;

struct TweenOptions {
    float time = 1;
    Ease ease = Ease::kOutExpo;
    float delay = 0;
    /// Not called when the tween is replaced or stopped, or its object destroyed.
    Action onComplete = nullptr;
    /// After each step.
    Action onUpdate = nullptr;
    /// For `Tween::Stop`. Value tweens of different names run side by side.
    std::string name = {};
    bool ignoreTimeScale = false;
};

/// Tweens of an object: `Tween::MoveTo(card, slot, {.time = 0.3f, .onComplete = Bind(&Hand::Landed)})`.
///
/// When its delay is over, a tween takes its start value and replaces the object's running tween of the same kind.
/// It first steps in the next frame, stands still while the object is inactive, and dies with it.
namespace Tween {

/// World and local moves are one kind, and so are world and local rotations.
enum class Kind { kMove, kRotate, kScale, kValue };

void MoveTo(Object& object, const Vec3& position, TweenOptions options);
void LocalMoveTo(Object& object, const Vec3& position, TweenOptions options);
/// Each Euler angle turns the short way round.
void RotateTo(Object& object, const Vec3& degrees, TweenOptions options);
void LocalRotateTo(Object& object, const Vec3& degrees, TweenOptions options);
void ScaleTo(Object& object, const Vec3& scale, TweenOptions options);
void ValueTo(Object& object, float from, float to, std::function<void(float)> apply, TweenOptions options);

/// These count tweens that still wait out their delay too.
void Stop(const Object& object);
void Stop(const Object& object, Kind kind);
void Stop(const Object& object, std::string_view name);
/// Of every object.
void StopNamed(std::string_view name);
bool IsRunning(const Object& object);
bool IsRunning(const Object& object, Kind kind);
/// How many tweens there are on active objects.
int ActiveCount();

}  // namespace Tween
}  // namespace veltrune
