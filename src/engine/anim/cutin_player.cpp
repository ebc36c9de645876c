/*
 * Steps a cut-in through whole frames and draws it at the fraction between them. `Play` resolves
 * labels into a first and a last frame; `Advance` turns seconds into frames due, enters them one
 * by one so that a long update does not skip lines or emitter starts, and then poses the parts.
 * Hooks run in the middle of a step and may start or stop a range, so the stepping code compares
 * `_request` with its earlier value and gives up when it has changed.
 */
#include "engine/anim/cutin_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/cutin_part.h"
#include "engine/anim/parse_once.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/guard.h"
#include "engine/core/time.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// Keeps rounding from putting a frame off to the next step.
constexpr float kTolerance = 1e-3f;

void BuildCutin(Object& object, const TemplateNode& node) {
    EffectSettings settings;
    settings.plane = EffectSettings::Plane::kUI;
    object.AddComponent<EffectGroup>()->SetSettings(settings);
    AddAuthored<CutinPlayer>(object, node);
}

}  // namespace

VELTRUNE_ELEMENT_BUILDER("cutin", BuildCutin);

void CutinPlayer::Read(const TemplateNode& node) {
    // Needed first: the lines below and the parts under this object resolve their frames with it.
    _timeline = ParseOnce<CutinTimeline>(node, CutinTimeline::Read);
    const Ref<Object> parent = GetObject().Parent();
    _playsByItself = node.Get("auto", parent && parent->GetComponentInParent<CutinPlayer>());
    AddLines(node, GetObject(), 0);
}

void CutinPlayer::AddLines(const TemplateNode& node, Object& part, float origin) {
    std::vector<WordPair> lines = ReadPairs(node, "lines");
    for (const TemplateNode* line : node.Children("line")) lines.push_back({line->Get("at"), line->Get("text")});
    const bool isRoot = &part == &GetObject();
    for (const auto& [time, text] : lines) {
        try {
            // Frames are rounded, since `EnterFrame` looks for an exact match. A line at 5 in a
            // part that starts at 40 is on frame 45.
            _lines.push_back({.player = this,
                              .part = &part,
                              .partName = isRoot ? "root" : part.Name(),
                              .partId = static_cast<int>(_parts.size()),
                              .frame = static_cast<int>(std::lround(_timeline->FrameOf(time, origin))),
                              .text = text});
        } catch (const FormatError& error) {
            node.Fail(fmt::format("lines: {}", error.what()));
        }
    }
}

void CutinPlayer::OnCreate() {
    if (_playsByItself) return Play({.loopCount = 0});
    ShowFrame();
}

std::optional<int> CutinPlayer::FindLabel(std::string_view label) const {
    // The whole time line's labels serve where the present animation has none of that name.
    for (const int animation : {_animation, 0}) {
        const CutinTimeline::Labels& labels = _timeline->animations[animation].labels;
        if (const auto found = labels.find(label); found != labels.end()) return found->second;
    }
    return std::nullopt;
}

int CutinPlayer::RequireLabel(std::string_view label, std::string_view fallback) const {
    if (const std::optional<int> frame = FindLabel(label)) return *frame;
    if (!label.empty()) Log::Error("The cut-in {} has no label \"{}\"", GetObject().Path(), label);
    // Reading gives each animation a `_start` and an `_end`, so these fallbacks have a frame.
    return *FindLabel(fallback);
}

void CutinPlayer::SelectAnimation(std::string_view name) {
    const auto& animations = _timeline->animations;
    const auto found = std::ranges::find(animations, name, &CutinTimeline::Animation::name);
    if (found == animations.end()) return Log::Error("The cut-in {} has no animation \"{}\"", GetObject().Path(), name);
    _animation = static_cast<int>(found - animations.begin());
}

void CutinPlayer::Play(const Range& range) {
    if (!range.animation.empty()) SelectAnimation(range.animation);
    _from = RequireLabel(range.startLabel, CutinTimeline::kStartLabel) + range.startOffset;
    _to = RequireLabel(range.endLabel, CutinTimeline::kEndLabel) + range.endOffset;
    // At a speed below 0, labels at 10 and 50 play from 50 to 10; `StepFrame` takes its direction
    // from the two ends.
    if (_speed < 0) std::swap(_from, _to);
    _frame = _from;
    _loopsLeft = range.loopCount;
    _framesDue = 0;
    _isPlaying = true;
    _isPaused = _hasBegun = false;
    ++_request;
    ShowFrame();
    Wake(*this);
}

void CutinPlayer::Stop() {
    _isPlaying = _isPaused = false;
    ++_request;
}

void CutinPlayer::Resume() {
    _isPaused = false;
    Wake(*this);
}

void CutinPlayer::ReplaceTexture(int slot, const TexturePtr& texture) { ReplaceTexture(slot, Sprite::Whole(texture)); }

void CutinPlayer::ReplaceTexture(int slot, const Sprite& sprite) {
    for (const auto& picture : GetObject().GetComponentsInChildren<CutinPicture>(Include::kInactiveToo)) {
        if (picture->Slot() == slot) picture->Show(sprite);
    }
}

void CutinPlayer::Advance(float seconds) {
    if (!IsBusy() || !IsEnabled()) return;
    const float frames = seconds * Time::kFrameRate * std::abs(_speed);
    _clock += frames;
    _framesDue += frames;
    const unsigned request = _request;
    while (_framesDue + kTolerance >= 1 && request == _request && IsBusy() && IsActiveAndEnabled() && !IsDoomed()) {
        // Deducted before the step: `Play` in a hook sets the balance to 0, and a later deduction
        // would leave the new range a frame late.
        _framesDue -= 1;
        StepFrame();
    }
    if (!IsBusy()) _framesDue = 0;
    ShowFrame();
}

void CutinPlayer::StepFrame() {
    const unsigned request = _request;
    // The first step enters the first frame itself, so a range from 0 to 3 ends on its fourth
    // step.
    if (!std::exchange(_hasBegun, true)) {
        EnterFrame(_from);
    } else if (_frame != _to) {
        EnterFrame(_frame + (_to > _from ? 1 : -1));
    }
    // When a hook has paused on the last frame, the step after `Resume` enters nothing and comes
    // straight here to finish the round.
    if (request == _request && !_isPaused && _frame == _to) FinishRound();
}

void CutinPlayer::EnterFrame(int frame) {
    _frame = frame;
    for (const Ref<CutinPart>& part : _parts) {
        if (part) part->Pass(frame);
    }
    const unsigned request = _request;
    for (CutinLine& line : _lines) {
        // A hook that calls `Play` or `Stop` silences the remaining lines of this frame.
        if (line.frame != frame || request != _request) continue;
        line.animation = _animation;
        RunGuarded("a cut-in's line", [&] { Call(_onLine, line); });
    }
}

void CutinPlayer::FinishRound() {
    // A count of 0 stays 0 and loops without end; 3 goes down to 1, and the round played at 1 is
    // the last.
    if (_loopsLeft != 1) {
        if (_loopsLeft > 1) --_loopsLeft;
        // A loop's last frame and its first are the same moment.
        if (_from != _to) EnterFrame(_from);
        return;
    }
    // The state is settled before the hook runs, because the hook may call `Play` at once.
    _isPlaying = false;
    _framesDue = 0;
    ShowFrame();
    Call(_onPlayEnd);
}

void CutinPlayer::ShowFrame() {
    // Parts do not move past the last frame, nor before the range has begun. The tolerance can
    // leave slightly less than 0 due, which the clamp evens out.
    const float between = _frame == _to || !_hasBegun ? 0 : Clamp01(_framesDue) * (_to > _from ? 1 : -1);
    for (const Ref<CutinPart>& part : _parts) {
        if (part) part->Show(static_cast<float>(_frame) + between, _clock);
    }
}

}  // namespace veltrune
