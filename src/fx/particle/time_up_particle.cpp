/*
 * Shows a frame sized to the camera's view and plays a tick each second until DestroyParticle is
 * called. While the count runs, the base class's update is bypassed; afterwards it takes over and
 * removes the object.
 */
#include "fx/particle/time_up_particle.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/camera.h"
#include "engine/scene/template_registry.h"
#include "fx/particle/particle_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {

VELTRUNE_COMPONENT(TimeUpParticle);

Ref<TimeUpParticle> TimeUpParticle::Create() {
    const Ref<TimeUpParticle> particle = ParticleManager::Instance().CreateTemplate<TimeUpParticle>("Ingame/TimeUp");
    particle->Init();
    return particle;
}

void TimeUpParticle::Init() {
    SetAutoDestroy(true);
    SetLayerAllChildren(LayerKind::kDefault2);
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    _countFlg = true;

    const Ref<Camera> camera = Camera::Main();
    const float distance = camera->GetObject().Position().y - GetPosition().y;
    // The view's full height at the object's distance below the camera: 10 units at 60 degrees
    // give 10 * 2 * tan(30), about 11.5. The aspect then gives the width.
    const float height = distance * 2 * std::tan(glm::radians(camera->FieldOfView() / 2));
    Object& frame = GetObject().At("TimeUpEff/Frame");
    frame.SetLocalScale({height * camera->Aspect(), height, frame.LocalScale().z});
}

void TimeUpParticle::OnUpdate() {
    // During the count the base update, and with it auto-destroy, does not run, even if all
    // systems have stopped.
    if (!_countFlg) return ParticleBase::OnUpdate();
    _updateTime += Time::DeltaTime();
    if (_updateTime < 1) return;
    SoundManager::SoundEffectPlay(SoundEffectDefine::kTimeUp);
    // Starts again from 0 and drops the excess, so ticks are never less than a second apart.
    _updateTime = 0;
}

void TimeUpParticle::PlayFromSimulate(float time) {
    if (IsAnimator()) GetAnimator()->Play("Time", time);
}

void TimeUpParticle::SpeedUp() {
    for (const Ref<ParticleSystem>& system : GetObject().At("TimeUpEff").GetComponentsInChildren<ParticleSystem>()) {
        system->SetStartLifetimeMultiplier(1);
    }
    _isSpeedUp = true;
}

void TimeUpParticle::DestroyParticle() {
    if (const Ref<Object> controller = GetObject().Find("Controller")) controller->SetActive(false);
    // Hands the updates back to ParticleBase, which destroys the object once the stopped systems
    // have died out.
    _countFlg = false;
    Stop();
}

}  // namespace veltrune
