/*
 * Runs the current state's clip: each step takes at most one transition by parameter, tells the
 * hooks, moves time on, shows the pose and fires the events now due. Enter is the one way into a
 * state and resets time, the event cursor and the blend together. Callbacks may enter another
 * state or replace the controller at any moment, so the code after them compares `_entry` or tests
 * `_state` before going on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/parse_once.h"
#include "engine/base/log.h"
#include "engine/core/guard.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// Keeps a sum of frame times from falling just short of an authored time.
constexpr float kTolerance = 1e-4f;

}  // namespace

VELTRUNE_COMPONENT_AS("animator", Animator);

void Animator::Read(const TemplateNode& node) {
    if (!node.Has("controller")) {
        _controller = ParseOnce<AnimatorController>(node, AnimatorController::Read);
    } else if (_controller = Resources::Load<AnimatorController>(node.Get("controller")); !_controller) {
        node.Fail("no such controller");
    }
    if (!_controller->states.empty()) Enter(_controller->states.front(), 0);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _rig.Release();
    // Both point into the old controller and have to be cleared before it is released. It also
    // means that the new first state starts without a blend and that hooks get no exit for the old
    // one.
    _state = _hookedState = nullptr;
    _controller = std::move(controller);
    if (_controller && !_controller->states.empty()) Enter(_controller->states.front(), 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!HasState(state)) return Log::Error("The animator of {} has no state \"{}\"", GetObject().Path(), state);
    Enter(*_controller->Find(state), std::max(normalizedTime, 0.0f));
    if (IsEnabled()) ShowPose();
}

float Animator::NormalizedTime() const {
    return _state && _state->clip.length > 0 ? _elapsed / _state->clip.length : 1;
}

float Animator::GetFloat(std::string_view name, float unset) const {
    const auto found = _parameters.find(name);
    return found == _parameters.end() ? unset : found->second;
}

void Animator::SetFloat(std::string_view name, float value) { _parameters[std::string(name)] = value; }

void Animator::SetTrigger(std::string_view name) { _triggers.emplace(name); }

void Animator::Enter(const State& state, float normalizedTime) {
    _blendLeft = _state ? state.blend : 0;
    // Has to be taken before `_state` and `_elapsed` are overwritten below.
    _fading = _blendLeft > 0 ? Rig::Input{&_state->clip, _elapsed} : Rig::Input{};
    _state = &state;
    const AnimationClip& clip = state.clip;
    _elapsed = normalizedTime * clip.length;
    const float time = clip.TimeAt(_elapsed);
    // For a looping clip of 2 seconds entered at 1.25, `_elapsed` is 2.5, the time within the clip
    // 0.5 and the round start 2. An event at 0.4 is then passed over, while one at 0.5 still
    // fires.
    _roundStart = clip.loops ? _elapsed - time : 0;
    _nextEvent = std::ranges::lower_bound(clip.events, time, {}, &AnimationEvent::time) - clip.events.begin();
    _isFinished = false;
    ++_entry;
    Wake(*this);
}

bool Animator::IsBusy() const {
    if (!_state || !IsEnabled()) return false;
    // A finished state with transitions or a hook stays awake, which is why SetFloat and
    // SetTrigger need not call Wake.
    return !_isFinished || _blendLeft > 0 || _state->clip.IsEndless() || !_state->transitions.empty() ||
           GetObject().GetComponent<StateHook>();
}

bool Animator::IsEndless() const {
    // One that may still take a transition or tell a hook is waited for.
    return _state && _state->clip.IsEndless() && _state->transitions.empty() && _blendLeft <= 0 &&
           !GetObject().GetComponent<StateHook>();
}

void Animator::Advance(float seconds) {
    if (!_state || !IsEnabled()) return;
    // A callback may replace the controller, whose events are being walked.
    const auto controller = _controller;
    TakeTransition();
    NotifyHooks();
    if (!_state) return;

    // Worked out before the blend time shrinks, so the step that brings the blend to 0 still shows
    // the unblended pose.
    const bool moves = !_isFinished || _blendLeft > 0 || _state->clip.IsEndless();
    // Time runs on even when nothing moves, for NormalizedTime. An unset speed parameter counts as
    // 1 and a negative one as 0.
    _elapsed += seconds * (_state->speedParameter.empty() ? 1 : std::max(GetFloat(_state->speedParameter, 1), 0.0f));
    _blendLeft = std::max(_blendLeft - seconds, 0.0f);
    if (!moves) return;

    const unsigned entry = _entry;
    ShowPose();
    FireEventsDue();
    if (!_state || entry != _entry || _isFinished || _state->clip.loops || !IsActiveAndEnabled()) return;
    if (_elapsed + kTolerance >= _state->clip.length) Finish();
}

void Animator::TakeTransition() {
    for (const AnimatorController::Transition& transition : _state->transitions) {
        // The first transition that matches wins. A trigger is used up by being looked at, even
        // where a negated transition is then refused because of it.
        const bool isSet = _triggers.erase(transition.parameter) > 0 || GetBool(transition.parameter);
        if (isSet != transition.isNegated) return Enter(*_controller->Find(transition.to), 0);
    }
}

void Animator::NotifyHooks() {
    const State& state = *_state;
    const State* left = std::exchange(_hookedState, &state);
    // Compares entries rather than states, so a state played again gives an exit and an enter. If
    // several were entered since the last step, only the latest is told.
    const bool isNew = std::exchange(_hookedEntry, _entry) != _entry;
    for (const Ref<StateHook>& hook : GetObject().GetComponents<StateHook>()) {
        if (isNew && left) hook->OnStateExit(*this, left->name);
        isNew ? hook->OnStateEnter(*this, state.name) : hook->OnStateUpdate(*this, state.name);
    }
}

void Animator::FireEventsDue() {
    const AnimationClip& clip = _state->clip;
    const unsigned entry = _entry;
    while (_state && entry == _entry && !clip.events.empty() && IsActiveAndEnabled()) {
        // With a length of 1, an event at 0.25 and 2.3 seconds elapsed, one long step fires it for
        // 0.25, 1.25 and 2.25, then stops at 3.25.
        if (_nextEvent == clip.events.size()) {
            if (!clip.loops) return;
            _nextEvent = 0;
            _roundStart += clip.length;
        }
        const AnimationEvent& event = clip.events[_nextEvent];
        const bool isLeftToFinish = !clip.loops && event.time >= clip.length;
        if (isLeftToFinish || _roundStart + event.time > _elapsed + kTolerance) return;
        // Moved on before the call, because a receiver that plays a state sets a new cursor, which
        // must not be changed afterwards.
        ++_nextEvent;
        Fire(event);
    }
}

void Animator::Finish() {
    const State& state = *_state;
    const auto lastEvents = std::span(state.clip.events).subspan(std::exchange(_nextEvent, state.clip.events.size()));
    // Set before Enter, which clears it again; if it is still set below, there was no next state.
    _isFinished = true;
    if (!state.next.empty()) Enter(*_controller->Find(state.next), 0);
    // They see the final pose, as the next state's is shown only afterwards.
    for (const AnimationEvent& event : lastEvents) Fire(event);
    if (_state && !_isFinished && IsEnabled()) ShowPose();
}

void Animator::Fire(const AnimationEvent& event) {
    for (const Ref<Component>& component : GetObject().GetComponents()) {
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.Get())) {
            RunGuarded("an animation event", [&] { receiver->OnAnimationEvent(event); });
        }
    }
}

void Animator::ShowPose() {
    const bool isBlending = _blendLeft > 0;
    // The last argument falls from 1 on entry to 0: with a blend of 0.2 and 0.05 left it is 0.25.
    // Blend time is only left when `blend` is above 0, so the division holds.
    _rig.Apply(GetObject(), {Rig::Input{&_state->clip, _elapsed}, isBlending ? _fading : Rig::Input{}},
               isBlending ? _blendLeft / _state->blend : 0);
}

}  // namespace veltrune
