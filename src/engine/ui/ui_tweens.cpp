/*
 * Advances tweens over time and writes their values to the object. OnUpdate turns frame time into
 * linear progress, Sample eases it, and Apply in ValueTween blends the two ends and hands the
 * result to Show. Being enabled is what keeps a tween running, so the play calls and the end of a
 * run work by switching that.
 */
#include "engine/ui/ui_tweens.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

namespace veltrune {
namespace {

/// Sums of frame times fall just short of round durations.
constexpr float kTolerance = 1e-4f;

/// An end that is not given is the object's present value; `by` gives the second as a difference from the first.
template <class Tween>
void ReadRange(const TemplateNode& node, Tween& tween) {
    using Value = decltype(tween.Current());
    const Value from = node.Get("from", tween.Current());
    const Value to = node.Get("to", tween.Current());
    Value by(0);
    // A given `by` wins over `to`: from 10 by 5 ends at 15.
    tween.SetRange(from, node.Read("by", by) ? from + by : to);
}

}  // namespace

VELTRUNE_COMPONENT(TweenAlpha);
VELTRUNE_COMPONENT(TweenPosition);
VELTRUNE_COMPONENT(TweenScale);
VELTRUNE_COMPONENT(TweenRotation);

void UiTween::Restart() {
    _isReversed = false;
    ResetToBeginning();
    SetEnabled(true);
}

void UiTween::PlayForward() {
    _isReversed = false;
    SetEnabled(true);
}

// Goes back from the present progress, so a tween still at its beginning, with its delay served,
// ends at its next update. Looping styles take no notice of the direction.
void UiTween::PlayReverse() {
    _isReversed = true;
    SetEnabled(true);
}

void UiTween::ResetToBeginning() {
    _waited = 0;
    _progress = 0;
    Sample(0);
}

void UiTween::Renew(float duration) {
    _duration = duration;
    _delay = 0;
    _style = Style::kOnce;
    _ease = Ease::kLinear;
    onFinished.Clear();
    // Comes last, since it shows the first value with the ease set above. The range must have been
    // set before this call.
    Restart();
}

void UiTween::Sample(float progress) { Apply(Evaluate(_ease, progress)); }

void UiTween::Read(const TemplateNode& node) {
    node.Read("duration", _duration);
    node.Read("delay", _delay);
    node.ReadEnum("mode", _style, {"once", "loop", "pingpong"});
    node.ReadEnum("ease", _ease, EaseNames());
    node.Read("unscaled", _ignoresTimeScale);
    if (!node.Get("play", true)) SetEnabled(false);
}

void UiTween::OnStart() {
    // Shows the first value during the delay as well, instead of leaving the object as it was
    // until the delay ends.
    if (_progress == 0) Sample(0);
}

void UiTween::OnUpdate() {
    // A tween that has been removed must not reach its end in its last frame.
    if (IsDoomed()) return;
    if (_style != Style::kOnce) {
        if (Input::IsAtRest()) return;
    } else {
        Input::NoteActivity();
    }
    float step = _ignoresTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (_waited < _delay) {
        _waited += step;
        if (_waited < _delay - kTolerance) return;
        // What is left of the frame goes into the tween: with a delay of 0.5, a wait of 0.53
        // leaves a step of 0.03. The tolerance can let a wait just short of the delay through,
        // hence the floor of 0.
        step = std::max(0.0f, _waited - _delay);
    }
    const float advance = _duration > 0 ? step / _duration : 1;

    if (_style != Style::kOnce) {
        // Ping-pong counts up to 2 and shows the second half backwards, so 1.3 shows as 0.7.
        _progress = std::fmod(_progress + advance, _style == Style::kPingPong ? 2.0f : 1.0f);
        return Sample(_progress > 1 ? 2 - _progress : _progress);
    }

    const float end = _isReversed ? 0 : 1;
    // From 0.95, an advance of 0.1 would overshoot, so the progress is set to exactly 1.
    const bool isOver = std::abs(end - _progress) <= advance + kTolerance;
    _progress = isOver ? end : _progress + (_isReversed ? -advance : advance);
    Sample(_progress);
    if (!isOver) return;
    // Disabled before the callbacks, so that one which restarts the tween is not undone.
    SetEnabled(false);
    onFinished.Invoke();
}

float TweenAlpha::Current() const {
    if (const Ref<Panel> panel = GetObject().GetComponent<Panel>()) return panel->Alpha();
    const Ref<Widget> widget = GetObject().GetComponent<Widget>();
    return widget ? widget->Alpha() : 1;
}

void TweenAlpha::Show(float alpha) {
    // Chooses panel before widget just as Current does, so the value read and the value written
    // belong to the same component.
    if (const Ref<Panel> panel = GetObject().GetComponent<Panel>()) return panel->SetAlpha(Clamp01(alpha));
    GetObject().GetOrAddComponent<Widget>()->SetAlpha(Clamp01(alpha));
}

void TweenAlpha::Read(const TemplateNode& node) {
    UiTween::Read(node);
    // An end missing from the node takes the value the object has at this moment, so whatever sets
    // that value must have run before.
    ReadRange(node, *this);
}

void TweenPosition::Read(const TemplateNode& node) {
    UiTween::Read(node);
    ReadRange(node, *this);
}

void TweenScale::Read(const TemplateNode& node) {
    UiTween::Read(node);
    ReadRange(node, *this);
}

void TweenRotation::Read(const TemplateNode& node) {
    UiTween::Read(node);
    ReadRange(node, *this);
}

}  // namespace veltrune
