/*
 * Plays the camera's shake state, setting up the animator on first use.
 */
#include "fx/model/camera_animator.h"

#include "engine/core/object.h"
#include "engine/resources/resources.h"

namespace veltrune {

void CameraAnimator::PlayShake() {
    SetAnimator();
    _animator->Play("CamAni");
}

void CameraAnimator::SetAnimator() {
    if (_animator) return;
    _animator = GetObject().GetOrAddComponent<Animator>();
    // An animator that already has a controller keeps it.
    if (!_animator->Controller())
        _animator->SetController(Resources::Require<AnimatorController>("FBX/Camera/Main Camera"));
}

}  // namespace veltrune
