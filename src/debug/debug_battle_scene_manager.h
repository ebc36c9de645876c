/*
 * Declares a scene in which only the layout step does any work: it wires a static handler to the
 * start button. The other hooks are overridden as empty, so this scene requests nothing, updates
 * nothing and ignores touches outside its widgets.
 */
#pragma once

#include "engine/base/action.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

/// One button that starts a practice battle of the player's current deck against the first chapter's opponent.
class DebugBattleSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "DebugBattleScene";

    // Hides the base's function of the same name, which takes the scene's name, and passes it this
    // scene's own.
    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void SceneInitRequest() override {}
    void CreateSceneLayout() override;
    void SceneUpdate() override {}
    void SceneTransitionStart() override {}
    void SceneTransitionFinish() override {}
    void OnTouchBegan(Vec3 position) override {}
    void OnTouchMoved(Vec3 position) override {}
    void OnTouchCanceled(Vec3 position) override {}
    void OnTouchEnded(Vec3 position) override {}

private:
    static void StartBattle();

    Action _startAction;
};

class DebugBattleSceneMainUIManager : public SceneMainUIBase {};

}  // namespace veltrune
