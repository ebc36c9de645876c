/*
 * Carries a scenario's id, callbacks and tutorial flag across the scene change in a singleton.
 * `ReplaceScene` fills the request before it enters the scene, and `CreateSceneLayout` reads it
 * back to set up the player.
 */
#include "scenes/story/scenario_scene_manager.h"

#include "framework/framework.h"
#include "scenes/story/scenario/scenario_manager.h"
#include "scenes/story/scenario/scenario_scene_main_ui_manager.h"

namespace veltrune {
namespace {

struct ScenarioRequest : Singleton<ScenarioRequest> {
    uint32_t _scenarioID = 0;
    Action _scenarioEndCallback;
    Action _scenarioSkipCallback;
    bool _isTutorial = false;
};

}  // namespace

void ScenarioSceneManager::ReplaceScene(uint32_t scenarioId, Action endCallback, Action skipCallback, bool isTutorial) {
    ScenarioRequest& request = ScenarioRequest::Instance();
    // All four fields are written, so nothing is left over from an earlier scenario.
    request._scenarioID = scenarioId;
    request._scenarioEndCallback = std::move(endCallback);
    request._scenarioSkipCallback = std::move(skipCallback);
    request._isTutorial = isTutorial;
    Enter();
}

void ScenarioSceneManager::CreateSceneLayout() {
    const ScenarioRequest& request = ScenarioRequest::Instance();
    const auto player =
        WidgetManager::CreateTemplate<ScenarioSceneMainUIManager>("UI/Scenes/ScenarioScene/ScenarioScene");
    // Both callbacks are set before `Init`, because `Init` starts the script that may lead to
    // them.
    player->SetScenarioEndCallback(request._scenarioEndCallback);
    player->SetScenarioSkipCallback(request._scenarioSkipCallback);
    player->Init(ScenarioManager::LoadScenarioFile(request._scenarioID), request._isTutorial);
    SetBackKeyCallback(player->Bind(&ScenarioSceneMainUIManager::CallbackSkip));
}

VELTRUNE_COMPONENT(ScenarioSceneManager);

}  // namespace veltrune
