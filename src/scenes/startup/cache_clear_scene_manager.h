#pragma once

#include "framework/popup/popup_base.h"
#include "framework/scene/scene_base.h"
#include "scenes/startup/tips.h"

namespace veltrune {

/// Asks before the cache is cleared. It opens itself.
class CacheClearPopup : public PopupBase {
public:
    static Ref<CacheClearPopup> Create();
};

class CacheClearSceneMainUIManager : public TipsSceneMainUI {
public:
    /// Tells the outcome, and leaves for the logos.
    void SetCacheCleared(bool isComplete);
};

/// Throws away all that was downloaded or cached. The account and the settings stay.
class CacheClearSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "CacheClearScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    /// The title's failed login would otherwise keep the scene behind its curtain.
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { StartRoutine(ClearCache()); }

private:
    Routine ClearCache();

    Ref<CacheClearSceneMainUIManager> _uiManager;
};

}  // namespace veltrune
