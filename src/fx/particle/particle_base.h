#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "framework/behaviour_base.h"

namespace veltrune {

/// The root of a particle template: one handle on all its systems, its animator and its sound.
/// It plays from its creation and, unless told otherwise, destroys itself when the last system has died.
class ParticleBase : public BehaviourBase, public AnimationEventReceiver {
public:
    void Play(bool isIncludeAnimator = false);
    /// Ends the emission; what is in the air lives out its time.
    void Stop();
    void Pause(bool isIncludeAnimator = false);
    void Resume(bool isIncludeAnimator = false) { Play(isIncludeAnimator); }
    void Clear();

    bool IsPlaying() const;
    bool IsStopped() const;
    bool IsPaused() const;

    void SetLoop(bool flg);
    /// Degrees, clockwise.
    void SetStartRotation(float rotation);
    void SetScalingMode(ParticleSystem::ScalingMode scalingMode);
    void SetIngameSortingLayerAndOrder(int order);
    void SetAutoDestroy(bool flg) { _autoDestroy = flg; }

    /// Without auto-destroy it runs in every frame in which all systems are dead, until it is removed.
    void SetPlayEndCallback(Action callback) { _playEndCallback = std::move(callback); }
    void RemovePlayEndCallback() { _playEndCallback = nullptr; }
    /// Replaces the action of that name. It runs once.
    void AddEventCallback(const std::string& eventName, Action callback);
    void RemoveEventCallback(const std::string& eventName) { _animatorEventCallback.erase(eventName); }
    void ParticleEventCallback(const std::string& eventName);
    static void CameraShakeEvent();

    Ref<Animator> GetAnimator() const { return _animator; }
    bool IsAnimator() const { return _animator; }
    bool IsSE() const { return !_seCueSheetName.empty() && !_seCueName.empty(); }
    void SEStop();

    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { SEStop(); }
    void OnAnimationEvent(const AnimationEvent& event) override;

private:
    template <class Operation>
    void ForEachSystem(Operation operation);

    std::vector<Ref<ParticleSystem>> _particle;
    bool _autoDestroy = true;
    Ref<Animator> _animator;
    std::map<std::string, Action> _animatorEventCallback;
    Action _playEndCallback;
    std::string _seCueSheetName;
    std::string _seCueName;
    int _ingameSortingOrder = 0;
    uint32_t _sePlayback = 0;
};

}  // namespace veltrune
