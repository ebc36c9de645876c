/*
 * Runs a gauge's fill once and reports its end. A subclass sets the bar's span and then calls
 * `SetGain`; `Play` starts its `Fill`, which repeats `Advance` and `ShowProgress` until `_addExp`
 * is 0. Positions are worked out back from `_endExp`, so the last step lands on it exactly.
 */
#include "battle/ui/result/result_gauge.h"

#include <cmath>

#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr float kFillSteps = 100;

}  // namespace

void ResultGauge::HandOver(ResultGauge& successor) {
    successor.SetParent(GetParent());
    successor.SetLocalPosition(GetLocalPosition());
    SetActive(false);
}

void ResultFillGauge::Play() {
    if (_state != State::kIdle) return;
    _state = State::kPlaying;
    StartRoutine(FillAndReport());
}

Routine ResultFillGauge::FillAndReport() {
    co_await Fill();
    GetChildren("AddExpLabel").SetActive(false);
    _state = State::kEnd;
    // `OnFilled` may swap in another gauge, so it runs before the callback moves the screen on.
    OnFilled();
    Call(_playEndCallback);
}

void ResultFillGauge::Skip() {
    if (_state == State::kPlaying) _loopAdd = _addExp;
}

void ResultFillGauge::SetGain(float nowExp, float addExp) {
    _nowExp = nowExp;
    _addExp = addExp;
    _endExp = nowExp + addExp;
    _loopAdd = addExp / kFillSteps;
    // A first step that would overshoot lands on the bar's end instead.
    if (const float room = _nextExp - _nowExp; room > 0) _loopAdd = std::min(_loopAdd, room);
    ShowProgress();
    // A loss of everything, or more, drains the bar to nothing in one step; the label keeps the whole loss.
    if (_endExp <= 0 && _addExp < 0) {
        _endExp = 0;
        _addExp = -_nowExp;
        _loopAdd = _addExp;
    }
}

// From 250 points with a gain of 50 the step is 0.5, so the first call leaves 49.5 to add and
// shows 250.5. Comparing absolute values lets the same test serve a draining bar.
void ResultFillGauge::Advance() {
    _addExp = std::abs(_addExp) > std::abs(_loopAdd) ? _addExp - _loopAdd : 0;
    _nowExp = _endExp - _addExp;
}

void ResultFillGauge::DropGain() {
    _addExp = 0;
    _endExp = _nowExp;
}

void ResultFillGauge::ShowProgress() const {
    // With the bar full at 300 and spanning 100, 250 points leave 50 missing and fill 50 of 100.
    const float missing = _nextExp - _nowExp;
    SetProgressBarNumber("Gauge", _needExp - missing, _needExp);
    ReplaceTextString("ExpLabel", "Next  " + Grouped(std::lround(missing)));
    ReplaceTextString("AddExpLabel", (_addExp >= 0 ? "+" : "") + Grouped(std::lround(_addExp)));
}

void ResultFillGauge::StopAtTop() {
    DropGain();
    // Nothing is missing now, so a span of 1 draws as 1 of 1.
    _nextExp = _nowExp;
    _needExp = 1;
    ShowProgress();
    GetChildren("ExpLabel").SetActive(false);
    GetChildren("AddExpLabel").SetActive(false);
}

}  // namespace veltrune
