#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animated.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"

namespace veltrune {

class Animator;

/// For components beside an animator that want its events.
class AnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

/// Put beside an animator, it is told of the states that run.
class StateHook : public Component {
public:
    virtual void OnStateEnter(Animator& /*animator*/, std::string_view /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, std::string_view /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, std::string_view /*state*/) {}
};

/// A state machine of clips that move its object and those under it. Disabling it freezes it. See docs/effects.md.
///
/// Events and hooks run in the animation phase, never inside `Play`. Events are in order and none is stepped over.
/// A state with a `next` has already given way to it when the events at its very end fire, so they may play it again.
class Animator : public Component, private Animated {
public:
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Starts over in the controller's first state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// Starts a state, even the running one. Events before `normalizedTime` do not fire. An unknown name is logged.
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const { return _controller && _controller->Find(state); }
    /// Empty without a controller.
    std::string_view CurrentState() const { return _state ? std::string_view(_state->name) : std::string_view(); }
    /// 1 at the end of the clip; goes on counting.
    float NormalizedTime() const;

    float GetFloat(std::string_view name, float unset = 0) const;
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    /// Stays set until a transition takes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name) { _triggers.erase(std::string(name)); }

    void Read(const TemplateNode& node) override;
    void OnEnable() override { Wake(*this); }

private:
    using State = AnimatorController::State;

    void Advance(float seconds) override;
    bool IsBusy() const override;
    bool IsEndless() const override;
    void Enter(const State& state, float normalizedTime);
    void TakeTransition();
    void NotifyHooks();
    void FireEventsDue();
    void Finish();
    void Fire(const AnimationEvent& event);
    void ShowPose();

    std::shared_ptr<const AnimatorController> _controller;
    const State* _state = nullptr;
    float _elapsed = 0;
    /// The next event to fire, and the time at which its round of the clip began.
    size_t _nextEvent = 0;
    float _roundStart = 0;
    bool _isFinished = false;
    /// Counts entries, so that code can tell that a callback has played something.
    unsigned _entry = 0;
    const State* _hookedState = nullptr;
    unsigned _hookedEntry = 0;
    /// The state being blended away, frozen where it was left.
    Rig::Input _fading;
    float _blendLeft = 0;
    Rig _rig;
    std::map<std::string, float, std::less<>> _parameters;
    std::set<std::string> _triggers;
};

}  // namespace veltrune
