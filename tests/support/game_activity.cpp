#include "support/game_activity.h"

#include "engine/scene/scenes.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_transition_manager.h"
#include "net/http_manager.h"

namespace veltrune::GameActivity {
namespace {

bool IsCurtainUp() {
    const Ref<SceneTransitionManager> transition = SceneTransitionManager::Find();
    return transition && transition->IsActive();
}

}  // namespace

bool IsChangingScene() {
    if (Scenes::IsLoading() || IsCurtainUp()) return true;
    const Ref<SceneBase> scene = Object::FindComponentInScene<SceneBase>();
    return scene && !scene->IsBooted();
}

bool IsRefusingTaps() { return SceneBase::IsClickLocked(); }

bool IsWaitingForServer() { return HttpManager::Instance().IsProc(); }

}  // namespace veltrune::GameActivity
