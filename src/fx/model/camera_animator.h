#pragma once

#include "engine/anim/animator.h"

namespace veltrune {

/// Shakes the camera that it is on.
class CameraAnimator : public Component {
public:
    void PlayShake();
    /// Finds the camera's animator, or gives it one.
    void SetAnimator();

private:
    Ref<Animator> _animator;
};

}  // namespace veltrune
