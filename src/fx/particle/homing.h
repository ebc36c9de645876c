#pragma once

#include "engine/tween/curve.h"
#include "framework/behaviour_base.h"

namespace veltrune {

/// Flies its object along an arc that bends towards +x. Authored as `<Homing/>`, it waits until it is enabled.
class Homing : public BehaviourBase {
public:
    /// `onMoved` runs in every frame after the arrival, so it should destroy the object.
    void Prepare(const Vec3& destination, float duration, Action onMoved);

    void Read(const TemplateNode& /*node*/) override { SetEnabled(false); }
    void OnUpdate() override;

private:
    Curve _homingCurve{{{0, 0, 0, 4}, {0.5f, 0.5f, 0, 0}, {1, 0, -4, 0}}};
    Vec3 _destination{0};
    float _duration = 0;
    Action _onMoved;
    float _elapsedTime = 0;
    Vec3 _startPos{0};
};

}  // namespace veltrune
