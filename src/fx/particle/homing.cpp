/*
 * Moves the object from where it stood at Prepare to the destination, with a sideways swing on
 * top.
 */
#include "fx/particle/homing.h"

#include "engine/core/time.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

constexpr float kArcWidth = 10;

}  // namespace

VELTRUNE_COMPONENT(Homing);

void Homing::Prepare(const Vec3& destination, float duration, Action onMoved) {
    _destination = destination;
    _duration = duration;
    _onMoved = std::move(onMoved);
    _startPos = GetPosition();
    GetObject().LookAt(destination);
}

void Homing::OnUpdate() {
    // Tested before the division below, so a duration of 0 goes straight to the callback.
    if (_elapsedTime >= _duration) return Call(_onMoved);
    _elapsedTime += Time::DeltaTime();
    const float t = _elapsedTime / _duration;
    // Halfway the curve gives 0.5, a shift of 5.
    SetPosition(Lerp(_startPos, _destination, Clamp01(t)) + Vec3(kArcWidth * _homingCurve.Evaluate(t), 0, 0));
}

}  // namespace veltrune
