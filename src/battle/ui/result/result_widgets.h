#pragma once

#include <cstdint>
#include <string>

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

// The pieces that the result cut-ins place on their time lines.

namespace veltrune {

class RewardItemIcon;

/// Darkens the screen behind a cut-in.
class ResultMask : public WidgetBase {
public:
    /// Hidden.
    static Ref<ResultMask> Create();

    void ViewMask(bool viewFlg) { SetActive(viewFlg); }
};

/// The winner's soul total, in that side's colours.
class ResultNumber : public WidgetBase {
public:
    static Ref<ResultNumber> Create(BattleResult resultState, uint32_t soul);

    void ViewNumber(bool view);

private:
    void Init(BattleResult resultState, uint32_t soul);

    SceneObject _digits;
};

/// Says which side retired.
class ResultRetireUI : public WidgetBase {
public:
    static Ref<ResultRetireUI> Create(BattleResult resultState);

    /// Destroys it once it has closed.
    void CloseWindow();

private:
    void Init(BattleResult resultState);
};

/// The opponent's last words.
class ResultSerifUI : public WidgetBase {
public:
    /// `resultState` is the local player's result.
    static Ref<ResultSerifUI> Create(uint32_t skinId, BattleResult resultState);

    /// Destroys it once it has closed.
    void CloseFrame();

private:
    void Init(uint32_t skinId, BattleResult resultState);
};

/// A leader's class and name.
class ResultClassName : public WidgetBase {
public:
    /// Hidden.
    static Ref<ResultClassName> Create(uint32_t skinId);
};

/// The badge of a winning streak.
class ResultConsecutiveVictory : public WidgetBase {
public:
    static Ref<ResultConsecutiveVictory> Create(uint32_t winCnt);
};

/// The panel inside the reward cut-in. All of it is hidden at first.
class ResultRewardUI : public WidgetBase {
public:
    static Ref<ResultRewardUI> Create(Ref<Object> parent);

    void CloseButtonSetting(Action closeButtonCallback);
    void SetTitle(const std::string& title);
    void SetRewardName(const std::string& itemFormat);
    void ReplaceItemIcon(const std::string& itemFormat);
    void ViewIcon(bool enabled);
    void ViewLabel(bool enabled);
    void ViewButton(bool enabled);

private:
    Ref<RewardItemIcon> _rewardIcon;
};

}  // namespace veltrune
