/*
 * Shows a burst where a touch begins and a trail that follows it until it ends. Each update passes
 * through a touch helper, whose callbacks create, move or stop particles drawn on a layer with its
 * own camera. One trail is held at a time, and touches on the margin mask are left out.
 */
#include "framework/widget/tap_effect.h"

#include "engine/scene/camera.h"
#include "engine/scene/template_registry.h"
#include "framework/popup/masks.h"
#include "fx/particle/particle_base.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

void TapEffect::OnCreate() {
    _touch.SetTouchBegan(Bind(&TapEffect::TapBegan));
    _touch.SetTouchEnded(Bind(&TapEffect::Tap));
    _touch.SetTouchMoved(Bind(&TapEffect::Swipe));
    _touch.SetTouchCanceled(Bind(&TapEffect::Cancel));
}

void TapEffect::OnUpdate() {
    // Aligned before the touch is handled, so that particles created for it are seen from the main
    // camera's present view.
    if (TouchUtils::isTouchBegan()) FollowMainCamera();
    _touch.TouchMethod();
}

// Touch positions are points of the main camera's world, so the effects must be seen from the same place.
void TapEffect::FollowMainCamera() {
    const Ref<Camera> main = Camera::Main();
    if (!main) return;
    const Ref<Camera> own = LayerUtils::GetCameraFromLayerKind(LayerKind::kTapEffect);
    own->GetObject().SetPosition(main->GetObject().Position());
    own->GetObject().SetRotation(main->GetObject().Rotation());
    own->SetFieldOfView(main->FieldOfView());
}

// Without a margin mask every touch counts.
bool TapEffect::CheckContentsTap() const { return !_marginMask || !_marginMask->IsTouch(); }

void TapEffect::TapBegan(Vec3 position) {
    if (!CheckContentsTap()) return;
    // The field holds a single trail, so the last one is stopped before its reference is
    // overwritten.
    StopSwipeParticle();
    _swipeParticle = CreateParticle("Common/Swipe", position);
    CreateParticle("Common/Tap", position);
}

void TapEffect::Swipe(Vec3 position) {
    // A finger that slides onto the margin ends its trail. Sliding back does not start a new one,
    // as that happens in TapBegan.
    if (!CheckContentsTap()) return StopSwipeParticle();
    if (_swipeParticle) _swipeParticle->SetPosition(position);
}

void TapEffect::Tap(Vec3) {
    if (CheckContentsTap()) StopSwipeParticle();
}

void TapEffect::StopSwipeParticle() {
    // Clears the field first, so further moves or stops find nothing to act on.
    if (const Ref<ParticleBase> trail = std::exchange(_swipeParticle, nullptr)) trail->Stop();
}

Ref<ParticleBase> TapEffect::CreateParticle(const std::string& name, const Vec3& position) {
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
    // The caller may get null, which is why Swipe and StopSwipeParticle test the trail.
    if (!particle) return nullptr;
    particle->GetObject().SetPersistent();
    particle->SetLayerAllChildren(LayerKind::kTapEffect);
    particle->SetAutoDestroy(true);
    particle->SetPosition(position);
    particle->Play(false);
    return particle;
}

VELTRUNE_COMPONENT(TapEffect);

}  // namespace veltrune
