/*
 * Builds particles from template nodes and drives all their systems, their animator and their
 * sound through one component. Read stores the sound and the sorting order, OnCreate collects the
 * systems and the animator, and OnStart plays the sound. From then on OnUpdate watches for the
 * moment when all systems have stopped, which leads to the destruction and the end callback.
 * Animation events come in by name and release actions registered beforehand.
 */
#include "fx/particle/particle_base.h"

#include <algorithm>

#include "engine/anim/parse_once.h"
#include "engine/base/text.h"
#include "engine/core/time.h"
#include "engine/scene/camera.h"
#include "engine/scene/template_registry.h"
#include "fx/model/camera_animator.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr const char* kUsualCueSheet = "seEffect";

/// The root's own `events` and `<track>`s, as the only state of an animator.
AnimatorController ReadOwnClip(const TemplateNode& node) {
    AnimatorController::State state;
    state.name = "Play";
    state.clip = AnimationClip::Read(node);
    return {{std::move(state)}};
}

/// `<particle>`. Its own system emits nothing, and keeps the particle alive for its `time` and past its last event.
void BuildParticle(Object& object, const TemplateNode& node) {
    const EffectGroup& group = AddAuthored<EffectGroup>(object, node);
    const auto controller = ParseOnce<AnimatorController>(node, ReadOwnClip);
    const AnimationClip& clip = controller->states.front().clip;
    // A clip with neither events nor tracks gets no animator here, though OnCreate may still find
    // one on a child.
    if (!clip.events.empty() || !clip.tracks.empty()) object.AddComponent<Animator>()->SetController(controller);
    object.AddComponent<ParticleSystem>(clip.length + Time::kStep)->SetLoop(group.Settings().loops);
    if (!node.Has("view")) AddAuthored<ParticleBase>(object, node);
}

}  // namespace

VELTRUNE_ELEMENT_BUILDER("particle", BuildParticle);
VELTRUNE_COMPONENT(ParticleBase);

// Takes a member function or a lambda, as std::invoke accepts both. The null test covers systems
// that were destroyed since OnUpdate last pruned the list.
template <class Operation>
void ParticleBase::ForEachSystem(Operation operation) {
    for (const Ref<ParticleSystem>& system : _particle) {
        if (system) std::invoke(operation, *system);
    }
}

void ParticleBase::Read(const TemplateNode& node) {
    const std::vector<std::string> cue = Split(node.Get("sound", ""), ':');
    // A sound of "a:b" means cue b on sheet a; a single part is a cue on the usual sheet.
    _seCueSheetName = cue.size() > 1 ? cue.front() : kUsualCueSheet;
    _seCueName = cue.back();
    node.Read("order", _ingameSortingOrder);
}

void ParticleBase::OnCreate() {
    _particle = GetObject().GetComponentsInChildren<ParticleSystem>();
    _animator = GetObject().GetComponentInChildren<Animator>();
    // Relies on Read having set the order. A later call with another order replaces it.
    SetIngameSortingLayerAndOrder(_ingameSortingOrder);
}

void ParticleBase::OnStart() {
    // The playback number is kept so that SEStop, which OnDestroy calls, can end a sound that is
    // still running.
    if (IsSE()) _sePlayback = SoundManager::Play(_seCueSheetName, _seCueName, SoundKind::kSE);
}

void ParticleBase::OnUpdate() {
    // Once the list is empty, IsStopped holds, so a particle that has lost its systems ends like
    // one that has played out.
    std::erase_if(_particle, [](const Ref<ParticleSystem>& system) { return !system; });
    if (!IsStopped()) return;
    if (_autoDestroy) DestroySceneObject();
    // This still uses the component after DestroySceneObject, so the object has to outlive the
    // current call.
    Call(_playEndCallback);
}

void ParticleBase::Play(bool isIncludeAnimator) {
    ForEachSystem(&ParticleSystem::Play);
    // The animator is left alone unless asked for, so a Pause that included it needs a Play that
    // does too.
    if (isIncludeAnimator && _animator) _animator->SetEnabled(true);
}

void ParticleBase::Stop() { ForEachSystem(&ParticleSystem::Stop); }

void ParticleBase::Pause(bool isIncludeAnimator) {
    ForEachSystem(&ParticleSystem::Pause);
    if (isIncludeAnimator && _animator) _animator->SetEnabled(false);
}

void ParticleBase::Clear() { ForEachSystem(&ParticleSystem::Clear); }

bool ParticleBase::IsPlaying() const {
    // One playing system is enough here, while IsStopped and IsPaused need all of them. With no
    // systems left this is false and the other two are true.
    return std::ranges::any_of(_particle, [](const auto& system) { return system && system->IsPlaying(); });
}

bool ParticleBase::IsStopped() const {
    return std::ranges::all_of(_particle, [](const auto& system) { return !system || system->IsStopped(); });
}

bool ParticleBase::IsPaused() const {
    return std::ranges::all_of(_particle, [](const auto& system) { return !system || system->IsPaused(); });
}

void ParticleBase::SetLoop(bool flg) {
    ForEachSystem([flg](ParticleSystem& system) { system.SetLoop(flg); });
}

void ParticleBase::SetStartRotation(float rotation) {
    // The systems take radians: 90 degrees become about 1.57.
    ForEachSystem([rotation](ParticleSystem& system) { system.SetStartRotation(glm::radians(rotation)); });
}

void ParticleBase::SetScalingMode(ParticleSystem::ScalingMode scalingMode) {
    ForEachSystem([scalingMode](ParticleSystem& system) { system.SetScalingMode(scalingMode); });
}

void ParticleBase::SetIngameSortingLayerAndOrder(int order) {
    SetSortingLayerAllChildren(SortingLayerKind::kIngameParticleLayer);
    SetSortingOrderAllChildren(order);
}

void ParticleBase::AddEventCallback(const std::string& eventName, Action callback) {
    _animatorEventCallback[eventName] = std::move(callback);
}

void ParticleBase::ParticleEventCallback(const std::string& eventName) {
    // The entry leaves the map before its action runs, so the action may register the same name
    // again without losing the new entry. An unknown name does nothing.
    if (auto entry = _animatorEventCallback.extract(eventName)) Call(std::move(entry.mapped()));
}

void ParticleBase::CameraShakeEvent() {
    // The shake is played by a CameraAnimator on the main camera, added on first use; without a
    // main camera nothing happens.
    if (const Ref<Camera> camera = Camera::Main()) camera->GetObject().GetOrAddComponent<CameraAnimator>()->PlayShake();
}

void ParticleBase::OnAnimationEvent(const AnimationEvent& event) {
    // The event's text is the name under which AddEventCallback stored the action.
    if (event.IsFor("ParticleEventCallback")) ParticleEventCallback(event.text);
    if (event.handler == "CameraShakeEvent") CameraShakeEvent();
}

void ParticleBase::SEStop() {
    // 0 means that no sound was started.
    if (_sePlayback != 0) SoundManager::StopFromPlayback(_sePlayback);
}

}  // namespace veltrune
