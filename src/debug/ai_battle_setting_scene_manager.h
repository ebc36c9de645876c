#pragma once

#include "framework/scene/scene_base.h"

namespace veltrune {

/// Test battles of the computer opponent: decks and AI settings for both sides, kept for the next visit.
class AIBattleSettingSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "AIBattleSettingScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    /// No first-visit help here.
    void SceneTransitionFinish() override {}
};

}  // namespace veltrune
