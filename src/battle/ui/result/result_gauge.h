#pragma once

#include <cstdint>

#include "framework/widget/widget_base.h"

namespace veltrune {

/// A gauge of the result screen: it stands still until it is played, and reports when it has finished.
class ResultGauge : public WidgetBase {
public:
    virtual void Play() = 0;
    virtual void Skip() {}
    void SetPlayEndCallback(Action action) { _playEndCallback = std::move(action); }

protected:
    /// Hides this gauge, and puts another in its place.
    void HandOver(ResultGauge& successor);

    Action _playEndCallback;
};

/// A gauge whose bar moves by some points, a step each frame.
class ResultFillGauge : public ResultGauge {
public:
    enum class State { kIdle, kPlaying, kEnd };

    bool IsState(State state) const { return _state == state; }
    void Play() final;
    /// The next step is all that is left.
    void Skip() final;

protected:
    /// Call it once the bar's span is set.
    void SetGain(float nowExp, float addExp);
    /// Moves one step towards the end.
    void Advance();
    void ShowProgress() const;
    /// There is nothing further to reach: the bar is full, and stays so.
    void StopAtTop();
    /// Ends the fill at the present points.
    void DropGain();

    float _nowExp = 0;
    /// What is still to be added; negative while the bar drains.
    float _addExp = 0;
    /// The points at which the bar is full, and how many it spans.
    float _nextExp = 0;
    float _needExp = 1;

private:
    virtual Routine Fill() = 0;
    /// Runs just before the end is reported.
    virtual void OnFilled() {}
    Routine FillAndReport();

    State _state = State::kIdle;
    float _endExp = 0;
    float _loopAdd = 0;
};

}  // namespace veltrune
