#pragma once

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/startup/chained_popup.h"

namespace veltrune {

/// The title's touch field, labels and option button.
class TitleSceneMainUIManager : public SceneMainUIBase {
public:
    void SetNextSceneCallback(Action action);
    void SetOptionCallback(Action action) { SetButtonMotionAndCallback("OptionButton", std::move(action)); }
    /// Shows the named player's id, or none: again once the stored identity has been forgotten.
    void ShowPlayerId();

protected:
    bool Init() override;
};

/// What can be done before logging in. The caller opens it.
class TitleOptionPopup : public ChainedPopup {
public:
    static Ref<TitleOptionPopup> Create();
    /// It logs the device in, so it must never be logged.
    static std::string GetUUID();

private:
    void Setup();
    void OnAccount();
};

}  // namespace veltrune
