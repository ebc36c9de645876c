#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animated.h"
#include "engine/anim/cutin_timeline.h"
#include "engine/base/action.h"
#include "engine/draw/drawable.h"

namespace veltrune {

class CutinPart;
class CutinPlayer;
class Renderer;

/// A text on a frame of a cut-in, reported each time playback passes it.
struct CutinLine {
    Ref<CutinPlayer> player;
    /// The object that carries the line; the cut-in's own is named "root" here.
    Ref<Object> part;
    std::string partName;
    int partId = 0;
    int animation = 0;
    int frame = 0;
    std::string text;
};

/// `<cutin>`: plays ranges of a time line of frames, on which the parts under it move. See docs/effects.md.
///
/// Lines and the play end are reported in the animation phase, never inside `Play`; both hooks may call back in.
class CutinPlayer : public Drawable, private Animated {
public:
    struct Range {
        /// Empty keeps the present animation.
        std::string animation = {};
        std::string startLabel{CutinTimeline::kStartLabel};
        std::string endLabel{CutinTimeline::kEndLabel};
        /// 0 is without end.
        int loopCount = 1;
        int startOffset = 0;
        int endOffset = 0;
    };

    /// Replaces the running range, which then reports no end. An unknown name is logged and the usual one taken.
    void Play(const Range& range);
    /// Holds the present frame and reports no end.
    void Stop();
    void Pause() { _isPaused = _isPlaying; }
    void Resume();
    /// Also while paused.
    bool IsPlaying() const { return _isPlaying; }
    bool IsPaused() const { return _isPaused; }
    int Frame() const { return _frame; }
    bool HasLabel(std::string_view label) const { return FindLabel(label).has_value(); }

    /// Lasts from range to range. Below 0, ranges that are played from now on run from their end to their start.
    void SetSpeed(float speed) { _speed = speed; }
    float GetOpacity() const { return _opacity; }
    void SetOpacity(float opacity) { _opacity = opacity; }
    /// Shows the texture in every picture of that slot, those of nested cut-ins too.
    void ReplaceTexture(int slot, const TexturePtr& texture);
    void ReplaceTexture(int slot, const Sprite& sprite);
    /// This cut-in's own pictures and captions: not its particles, its nested cut-ins or what was attached later.
    const std::vector<Ref<Renderer>>& Renderers() const { return _renderers; }

    void SetOnPlayEnd(Action hook) { _onPlayEnd = std::move(hook); }
    void SetOnLine(std::function<void(const CutinLine&)> hook) { _onLine = std::move(hook); }

    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void Inherit(DrawState& state) const override { state.alpha *= Clamp01(_opacity); }

private:
    friend class CutinPart;

    void Advance(float seconds) override;
    bool IsBusy() const override { return _isPlaying && !_isPaused; }
    bool IsEndless() const override { return _loopsLeft == 0; }
    void AddLines(const TemplateNode& node, Object& part, float origin);
    std::optional<int> FindLabel(std::string_view label) const;
    int RequireLabel(std::string_view label, std::string_view fallback) const;
    void SelectAnimation(std::string_view name);
    void StepFrame();
    void EnterFrame(int frame);
    void FinishRound();
    void ShowFrame();

    std::shared_ptr<const CutinTimeline> _timeline;
    std::vector<Ref<CutinPart>> _parts;
    std::vector<Ref<Renderer>> _renderers;
    std::vector<CutinLine> _lines;
    bool _playsByItself = false;
    int _animation = 0;
    /// In the order of playing, so `_from` is the greater when going backwards.
    int _from = 0;
    int _to = 0;
    int _frame = 0;
    int _loopsLeft = 0;
    bool _isPlaying = false;
    bool _isPaused = false;
    /// Whether the range's first frame has reported its lines.
    bool _hasBegun = false;
    /// Counts calls of Play and Stop, so that code can tell that a hook has made one.
    unsigned _request = 0;
    float _speed = 1;
    /// Frames that are due but not yet taken; less than one between steps.
    float _framesDue = 0;
    /// Frames played altogether.
    float _clock = 0;
    float _opacity = 1;
    Action _onPlayEnd;
    std::function<void(const CutinLine&)> _onLine;
};

}  // namespace veltrune
