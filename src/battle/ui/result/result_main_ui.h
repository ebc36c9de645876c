#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/ui/result/result_param.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class Anim2DReward;
class ResultConsecutiveVictory;
class ResultGauge;
class ResultRankPromotion;

/// The screen under the result cut-in. It shows what the battle earned, a step at a time, and then frees its buttons.
class ResultMainUI : public WidgetBase {
public:
    using InitParam = ResultParam;

    enum class State {
        kNone,
        kLevelGauge,
        kRankPromotion,
        kRankGauge,
        kReceiveReward,
        kItemExcess,
        kQuestClear,
        kAllChapterClear,
        kEnd
    };

    static Ref<ResultMainUI> Create(std::shared_ptr<const InitParam> initParam);

    // Each of these picks a row of buttons, and hides the screen until the cut-in shows it.
    void ReturnButtonSetting(Action returnButtonCallback);
    void NoDeckReturnButtonSetting(Action returnButtonCallback);
    void NextButtonSetting(const std::string& nextButtonName, Action nextButtonCallback);
    void NoButtonSetting();
    /// The buttons of the chosen row stay disabled until the last step.
    using WidgetBase::SetButtonEnabled;
    void SetButtonEnabled(bool enabled);

    /// Starts the steps, unless they have started.
    void PlayEffect();
    /// Hurries the current step, if it can be hurried.
    void Skip();
    State GetState() const { return _nowState; }

private:
    void Init(std::shared_ptr<const InitParam> initParam);
    void CreateRankWidgets();
    void Place(ResultGauge& gauge, float y);
    void FindSeasonReward();
    void FindChapterReward();
    void CreateVictoryBadge();

    void NextState();
    /// These say whether the step has anything to show. What it shows calls `NextState` when it is done.
    bool StartStep();
    bool FuncLevelGauge();
    bool FuncRankPromotion();
    void EndRankPromotion();
    bool FuncRankGauge();
    void SkipLevelGauge();
    void SkipRankPromotion();
    void SkipRankGauge();
    void SkipReceiveReward();
    bool FuncReceiveReward();
    bool FuncItemExcess();
    bool FuncQuestClear();
    bool FuncAllChapterClear();
    void FuncEnd();

    /// Shows one row of buttons, and wires its quest button.
    void ChooseRow(const std::string& row);
    void AddButton(const std::string& path, Action action, SoundEffectDefine sound = SoundEffectDefine::kPositiveTouch);
    void QuestButtonCallback();
    void DeckButtonCallback();

    std::shared_ptr<const InitParam> _initParam;
    State _nowState = State::kNone;
    BattleKind _battleKind = BattleKind::kStory;
    Ref<ResultGauge> _levelGauge;
    Ref<ResultGauge> _rankGauge;
    Ref<ResultRankPromotion> _rankPromotion;
    Ref<Anim2DReward> _ssReward;
    std::string _recieveReward;
    std::string _recieveRewardTitle;
    Ref<ResultConsecutiveVictory> _victory;
    std::vector<Ref<ButtonMotion>> _buttonList;
};

}  // namespace veltrune
