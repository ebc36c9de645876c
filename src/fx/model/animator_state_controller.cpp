/*
 * Turns a model's animation events into spawned particles and models. Read fills the rows, each
 * tying an event name to a template name. When the animator raises an event, the rows are walked
 * in order: those that match spawn, and those that have it as their stop event end their
 * particle's loop. A row remembers only its latest spawn, which is what the stop event and
 * RemoveCallbackAll act on.
 */
#include "fx/model/animator_state_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/template_registry.h"
#include "framework/game_utils.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

VELTRUNE_COMPONENT(AnimatorStateController);

AnimatorStateControllerValue::AnimatorStateControllerValue(const TemplateNode& node) {
    node.Read("event", _eventName);
    node.Read("template", _templateName);
    node.Read("state", _stateName);
    node.Read("stop", _particleLoopStopEventName);
    node.Read("xFlip", _xFlip);
    node.Read("yFlip", _yFlip);
}

std::string_view AnimatorStateControllerValue::GetTemplatePathName(TemplateKind kind) {
    if (kind == TemplateKind::kFBX) return "FBX/";
    return kind == TemplateKind::kParticle ? "Particle/" : "";
}

// The mark may stand anywhere in the name, and FBX is tried first. A name with neither mark is
// kNone and is created the same way as a model.
AnimatorStateControllerValue::TemplateKind AnimatorStateControllerValue::GetKind() const {
    for (const TemplateKind kind : {TemplateKind::kFBX, TemplateKind::kParticle}) {
        if (Contains(_templateName, GetTemplatePathName(kind))) return kind;
    }
    return TemplateKind::kNone;
}

Ref<Object> AnimatorStateControllerValue::CreateSceneObject(const Vec3& position) {
    if (_templateName.empty()) return _sceneObject;
    _sceneObject = GetKind() == TemplateKind::kParticle ? CreateParticle(position)
                                                        : GameUtils::CreateTemplate(_templateName, position);
    if (!_sceneObject) Log::Error("An effect row names \"{}\", which is missing", _templateName);
    return _sceneObject;
}

Ref<Object> AnimatorStateControllerValue::CreateParticle(const Vec3& position) const {
    // The particle manager gets the name without its mark: "Particle/Battle/Card/Aura" becomes
    // "Battle/Card/Aura".
    const std::string name = ReplaceAll(_templateName, GetTemplatePathName(TemplateKind::kParticle), "");
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name, position);
    if (!particle) return nullptr;
    particle->SetAutoDestroy(true);
    const Vec3 scale = particle->GetLocalScale();
    particle->SetLocalScale(Vec3(_xFlip ? std::abs(scale.x) : scale.x, _yFlip ? std::abs(scale.y) : scale.y, scale.z));
    return particle->GetObject();
}

void AnimatorStateController::Read(const TemplateNode& node) {
    for (const TemplateNode* row : node.Children("spawn")) _eventData.emplace_back(*row);
}

// The rows must be read first, since a name that no row spawns at is logged and dropped. An empty
// callback leaves the former one in place.
void AnimatorStateController::AddCallback(const std::string& eventName, ObjectAction callback) {
    if (!callback) return;
    if (std::ranges::find(_eventData, eventName, &AnimatorStateControllerValue::GetEventName) == _eventData.end()) {
        return Log::Error("【AnimatorStateController】{} is not found in _eventData.", eventName);
    }
    _callbacks[eventName] = std::move(callback);
}

// Spawns that a row no longer holds are left alone: older ones, and particles whose loop was
// stopped.
void AnimatorStateController::RemoveCallbackAll() {
    _callbacks.clear();
    for (AnimatorStateControllerValue& row : _eventData) {
        if (const Ref<Object> spawned = row.GetSceneObject()) spawned->Destroy();
        row.SetSceneObject(nullptr);
    }
}

void AnimatorStateController::OnAnimationEvent(const AnimationEvent& event) {
    if (event.IsFor("AnimatorStateControllerCallback")) AnimatorStateControllerCallback(event.text);
}

void AnimatorStateController::AnimatorStateControllerCallback(const std::string& eventName) {
    for (AnimatorStateControllerValue& row : _eventData) {
        if (row.GetEventName() == eventName) Spawn(row);
        if (row.GetParticleLoopStopEventName() != eventName || !row.GetSceneObject()) continue;
        // Only particles answer a stop event. The row lets go of the particle once its loop is
        // off, so a later clean-up does not cut it short.
        if (const Ref<ParticleBase> particle = row.GetSceneObject()->GetComponent<ParticleBase>()) {
            particle->SetLoop(false);
            row.SetSceneObject(nullptr);
        }
    }
}

void AnimatorStateController::Spawn(AnimatorStateControllerValue& row) {
    const SceneObject spawned = row.CreateSceneObject(GetPosition());
    if (!spawned) return;
    spawned.SetSortingLayerAllChildren(_defaultSortingLayerKind);
    const Ref<Animator> animator = spawned->Find<Animator>("Controller");
    if (animator && !row.GetStateName().empty()) animator->Play(row.GetStateName());
    // The callback runs last, so it gets the object with its layer and state already set.
    if (const auto found = _callbacks.find(row.GetEventName()); found != _callbacks.end()) Call(found->second, spawned);
}

}  // namespace veltrune
