#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/behaviour_base.h"
#include "fx/model/fbx_event_callback_base.h"

namespace veltrune {

/// One effect row of a model: `<spawn event="Aura" template="Particle/Battle/Card/Aura" stop="AuraBreak"/>`.
class AnimatorStateControllerValue {
public:
    enum class TemplateKind { kNone, kFBX, kParticle, kMax };

    explicit AnimatorStateControllerValue(const TemplateNode& node);

    /// The mark in a template name that tells its kind.
    static std::string_view GetTemplatePathName(TemplateKind kind);
    TemplateKind GetKind() const;

    const std::string& GetEventName() const { return _eventName; }
    const std::string& GetStateName() const { return _stateName; }
    const std::string& GetParticleLoopStopEventName() const { return _particleLoopStopEventName; }
    /// What this row spawned last.
    Ref<Object> GetSceneObject() const { return _sceneObject; }
    void SetSceneObject(Ref<Object> sceneObject) { _sceneObject = sceneObject; }

    Ref<Object> CreateSceneObject(const Vec3& position);

private:
    Ref<Object> CreateParticle(const Vec3& position) const;

    std::string _eventName;
    std::string _templateName;
    std::string _stateName;
    std::string _particleLoopStopEventName;
    bool _xFlip = false;
    bool _yFlip = false;
    Ref<Object> _sceneObject;
};

/// On a model's "Controller": spawns particles and models at the animator's events. They do not follow the model.
class AnimatorStateController : public BehaviourBase, public AnimationEventReceiver {
public:
    void SetDefaultSortingLayerKind(SortingLayerKind kind) { _defaultSortingLayerKind = kind; }

    /// Replaces the action of that name. It is given each object that a row spawns at the event.
    void AddCallback(const std::string& eventName, ObjectAction callback);
    void RemoveCallback(const std::string& eventName) { _callbacks.erase(eventName); }
    /// Also destroys what each row spawned last.
    void RemoveCallbackAll();

    void AnimatorStateControllerCallback(const std::string& eventName);

    void Read(const TemplateNode& node) override;
    void OnAnimationEvent(const AnimationEvent& event) override;

private:
    void Spawn(AnimatorStateControllerValue& row);

    std::vector<AnimatorStateControllerValue> _eventData;
    std::map<std::string, ObjectAction> _callbacks;
    SortingLayerKind _defaultSortingLayerKind = SortingLayerKind::kDefault;
};

}  // namespace veltrune
