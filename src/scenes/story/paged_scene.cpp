/*
 * Keeps the back key's actions as a stack: a callable is pushed, an empty one removes the latest,
 * and `GoBack` runs the top one or, with none left, leaves for the home scene.
 */
#include "scenes/story/paged_scene.h"

#include "scenes/home/home_scene_manager.h"

namespace veltrune {

void BackKeyStack::Set(Action callback) {
    if (callback) return _callbackList.push_back(std::move(callback));
    if (!_callbackList.empty()) _callbackList.pop_back();
}

void BackKeyStack::GoBack(SceneBase& scene) const {
    if (!_backKeyEnable) return scene.CreateSystemWindow();
    if (_callbackList.empty()) {
        return HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
    }
    // A copy, because the action pops itself.
    const Action top = _callbackList.back();
    top();
}

}  // namespace veltrune
