#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/action.h"
#include "engine/core/routine.h"
#include "framework/singleton.h"
#include "shared/php_define.h"

namespace veltrune {

class SceneBase;
struct TutorialScenarioMasterValue;

/// Knows where the player stands in the tutorial and which help pictures they have seen. The server owns the
/// progress: the client reports the step that it has finished and follows the answer.
class TutorialManager : public Singleton<TutorialManager> {
public:
    using GetProgressCallback = Action;

    TutorialManager();

    /// During a replay, the step that is replayed.
    TutorialProgress GetNowProgress() const { return _tutorialStandalone ? _standaloneProgress : _nowProgress; }
    bool IsPassedProgress(TutorialProgress progress) const;
    bool IsNameInput() const { return _nowProgress == TutorialProgress::kNoPlayerName; }
    bool IsAllCleard() const { return _nowProgress == TutorialProgress::kAllClear; }
    bool IsExistsNextTutorial() const;
    /// Whether a lesson is being replayed from the home screen.
    bool IsStandalone() const { return _tutorialStandalone; }
    bool IsSkipScenario() const;
    bool IsEndScenario() const;
    void SetNowProgress(TutorialProgress progress);

    // Help pictures

    /// For help buttons: opens the picture even if it has been seen.
    void OpenTutorialDescription(TutorialDescription flg);
    void OpenTutorialDescriptionFirstTime(TutorialDescription flg);
    void OpenTutorialDescriptionFirstTime(const SceneBase& nowScene);
    static std::optional<TutorialDescription> CheckDescFlgFromScene(const SceneBase& nowScene);
    bool IsDescFlg(TutorialDescription flg) const;
    void SetDescFlg(TutorialDescription flg);

    // From step to step (tutorial_road.cpp)

    void CheckProgressRequest(GetProgressCallback callback);
    void SetProgressRequest(TutorialProgress endProgress, GetProgressCallback callback);
    /// Reports the current step as finished, and enters the next one or the home screen.
    void NextProgress();
    /// The same without loading and downloading first.
    void NextProgressNotPrepared();
    /// Loads and downloads what the current step needs, and enters it. With `standalone`, replays `progress`.
    void GotoTutorialScene(bool standalone, TutorialProgress progress);
    void GotoTutorialReplaceScene();
    /// Ends a step: its end scenario if it has one, then the report (or, in a replay, the way home).
    void StartEndScenario();
    /// Opens the scenario scene in tutorial mode; without a skip action a skip counts as the end.
    void GotoScenarioScene(uint32_t scenarioID, Action scenarioEndCallback, Action scenarioSkipCallback);
    void StartBattleFirst();
    void StartBattleSecond();
    void StartBattleThird();

private:
    void LoadDescFlg();
    void SaveDescFlg() const;
    void FinishStep(Action enterNext);
    Routine EnterStep();
    bool IsDownloadStep() const;
    /// The step's start scenario; a skip plays its skip scenario, if it has one, on the way to `endAction`.
    void StartStepScenario(Action endAction);
    void StartBattle(bool firstTurn);
    void FailStep(std::string_view table);

    int64_t _descriptionFlgs = 0;
    bool _tutorialStandalone = false;
    TutorialProgress _standaloneProgress = TutorialProgress::kBattleFirst;
    std::shared_ptr<const TutorialScenarioMasterValue> _nowScenario;
    uint32_t _playingScenarioID = 0;
    TutorialProgress _nowProgress;
    /// The end of the current step has been reported and the answer is awaited.
    bool _isReportingStep = false;
};

}  // namespace veltrune
