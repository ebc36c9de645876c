#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Asks whether to skip a scenario. In the tutorial it names the step.
class ScenarioSkipPopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<ScenarioSkipPopup> Create(bool isTutorial);
    /// The popup stays open: the action leaves the scene.
    void SetSkipButtonCallback(Action action);

private:
    void AskAboutTutorialStep();
};

}  // namespace veltrune
