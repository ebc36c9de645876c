#pragma once

#include <cstdint>

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// Plays one scenario and hands control back; it never decides where the game goes next.
class ScenarioSceneManager : public PagedScene<ScenarioSceneManager> {
public:
    static constexpr char kSceneName[] = "ScenarioScene";

    /// Exactly one of the callbacks runs, once. Without a `skipCallback`, a skip counts as the end.
    static void ReplaceScene(uint32_t scenarioId, Action endCallback, Action skipCallback, bool isTutorial);

protected:
    void CreateSceneLayout() override;
    /// This scene has no help picture to offer.
    void SceneTransitionFinish() override { SetBackKeyEnable(true); }
};

}  // namespace veltrune
