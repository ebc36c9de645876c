#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fx/cutin/anim2d_base.h"
#include "shared/php_define.h"
#include "sound/sound_define.h"

namespace veltrune {

class Anim2DSpotlight;
class ResultClassName;
class ResultMainUI;
class ResultNumber;
class ResultRetireUI;
class ResultSerifUI;
struct ResultCutinParam;

/// What the result cut-ins of battles and of the tutorial share: both leaders' parts in the outcome.
class Anim2DResultBase : public Anim2DBase {
public:
    /// The name of the result's template, and of its topmost part.
    static std::string GetTemplateKindName(BattleResult result);
    static std::string GetTemplateName(BattleResult result);
    using Anim2DBase::GetTemplateName;

protected:
    void SetUpLeader(BattleResult result, uint32_t skinId);
    void ShowSerif(uint32_t enemySkinId, LeaderVoiceDefine voice);
    /// Takes the place of the opponent's words.
    void ShowClassName();
    void PlayLoop() { Play("", "Loop", "LoopEnd", kLoopInfinite); }
    LeaderVoiceDefine PlayerVoice() const;

    BattleResult _resultState = BattleResult::kNone;

private:
    Ref<ResultSerifUI> _serifUI;
    Ref<ResultClassName> _classNameUI;
};

/// Announces win, loss or draw, and brings in the result screen. It stays for as long as that screen does.
class Anim2DResult : public Anim2DResultBase {
public:
    enum class State { kNone, kStart, kSpotlight, kNumber, kRetire, kSerif, kClassName, kUI, kEnd };
    using InitParam = ResultCutinParam;

    /// The record is shared with the result screen.
    static Ref<Anim2DResult> Create(std::shared_ptr<InitParam> initParam);

    void SetReturnButtonCallback(Action callback);
    void SetNoDeckReturnButtonCallback(Action callback);
    void SetNextButtonCallback(const std::string& nextButtonName, Action callback);
    void SetNoButtonCallback();

    /// A tap: it jumps to the end, and from there on goes to the result screen.
    void Skip();

    void OnUpdate() override;

private:
    void Setup(std::shared_ptr<InitParam> initParam);
    /// Has the line enter `state` and run `step`.
    void OnLine(const std::string& line, State state, void (Anim2DResult::*step)());
    std::string EndLabel() const;
    void ShowSpotlight();
    void ShowNumber();
    void ShowRetire();
    void ShowEnemySerif();
    void IntroduceLeader();
    void ShowMainUI();
    void End();

    State _nowState = State::kNone;
    std::shared_ptr<InitParam> _initParam;
    Ref<ResultMainUI> _mainUI;
    Ref<ResultNumber> _resultNumber;
    Ref<ResultRetireUI> _retireUI;
    Ref<Anim2DSpotlight> _spotlight;
};

/// The tutorial's result, which has no result screen.
class Anim2DTutorialResult : public Anim2DResultBase {
public:
    static Ref<Anim2DTutorialResult> Create(BattleResult resultState, CardClass playerClass, uint32_t enemySkinId,
                                            Action endCallback);

private:
    void Setup(BattleResult resultState, CardClass playerClass, uint32_t enemySkinId, Action endCallback);
};

}  // namespace veltrune
