#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// The overlay of the opening exchange: who goes first, where to drop cards, and, online, a countdown.
class PreparationMainUI : public WidgetBase {
public:
    static constexpr char kMaskName[] = "Mask";
    static constexpr char kTitleName[] = "ForePanel/Title";
    /// Seconds.
    static constexpr int kDefaultHandChangeTime = 60;

    static Ref<PreparationMainUI> Create(bool isMyTurn, bool isNPC);

    /// Runs when the screen has faded out after agreeing.
    void SetAgreeButtonCallback(Action action) { _agreeButtonCallback = std::move(action); }
    void SetOptionButtonCallback(Action action);
    void SetAgreeButtonEnabled(bool enabled);
    /// The words asking for cards, which give way once a card lies in the area.
    void ShowHint(bool shown);

    void StartTitle();
    void MoveTitle();
    /// Starts the exchange. `startTime` is the server's time, from which the countdown runs.
    void ViewMainUI();
    void ViewMainUI(int64_t startTime);
    void AgreeButtonCallback();
    /// Ends the exchange without locking the scene's touches.
    void FinishTrade(Action onFinished);

    bool IsHandChanging() const { return _handChangeStart && !_handChangeEnd; }
    int GetHandChangeRemainingTime() const;
    void SetIsPause(bool isPause) { _isPause = isPause; }

    void OnUpdate() override;

private:
    void Setup(bool isMyTurn, bool isNPC);

    bool _hasTimer = false;
    int64_t _startTime = 0;
    int _handChangeTime = kDefaultHandChangeTime;
    Action _agreeButtonCallback;
    bool _handChangeStart = false;
    bool _handChangeEnd = false;
    bool _isPause = false;
};

}  // namespace veltrune
