#pragma once

#include <vector>

#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

class WidgetFade;

/// Fades each logo in, holds it and fades it out.
class LogoSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr float kFadeDuration = 1.5f;

    bool IsEnd() const { return _state == State::kEnd; }
    /// Ends a running fade. The hold is never shortened.
    void skip();

protected:
    bool Init() override;

private:
    enum class State { kWait, kFadeIn, kFadeOut, kEnd };

    void StartFadeIn();
    void StartFadeOut();

    std::vector<Ref<WidgetFade>> _fadeList;
    std::size_t _index = 0;
    State _state = State::kWait;
};

/// The first scene, and the one from which the game starts over. It refuses the back key.
class LogoSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "LogoScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    static void ForceReplaceScene() { SceneBase::ForceReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneUpdate() override;
    void OnTouchEnded(Vec3) override { _uiManager->skip(); }

private:
    Ref<LogoSceneMainUIManager> _uiManager;
};

}  // namespace veltrune
