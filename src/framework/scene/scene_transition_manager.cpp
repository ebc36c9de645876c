/*
 * Carries a scene change from request to opened curtain, in two routines. The first closes the
 * curtain while the next scene loads on hold, then lets it activate; the second starts when the
 * new scene calls `StartScene`, opens the curtain and ends the change. The object is persistent,
 * so it lives through the swap, and a new request can cut off either routine.
 */
#include "framework/scene/scene_transition_manager.h"

#include "engine/scene/scenes.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_transition_fade.h"
#include "framework/widget/ui_message_window.h"

namespace veltrune {

SceneTransitionManager::SceneTransitionManager() = default;
SceneTransitionManager::~SceneTransitionManager() = default;

void SceneTransitionManager::OnCreate() {
    if (Instance() != this) return DestroyComponent();
    GetObject().SetPersistent();
    _touch.SetAndroidBackKey([this] { RefuseBackKey(); });
}

void SceneTransitionManager::OnUpdate() {
    // While loading, the scene's own touch handling is paused, so the back key is answered here.
    if (_isLoad) _touch.TouchMethod();
}

void SceneTransitionManager::RefuseBackKey() {
    if (_systemMessageWindow) return;
    _systemMessageWindow = UIMessageWindow::Create("このページではバックキーは使用できません。", true, false);
}

void SceneTransitionManager::ReplaceScene(const std::string& sceneName, ReplaceSceneDelegate replaceSceneDelegate,
                                          ReplaceKind) {
    Log::Info("<color=#005555>ReplaceScene</color>：{}", sceneName);
    BeginChange(sceneName, replaceSceneDelegate);
}

void SceneTransitionManager::ForceReplaceScene(const std::string& sceneName, ReplaceSceneDelegate replaceSceneDelegate,
                                               ReplaceKind) {
    Log::Info("<color=#005555>ForceReplaceScene</color>：{}", sceneName);
    BeginChange(sceneName, replaceSceneDelegate);
}

void SceneTransitionManager::BeginChange(const std::string& sceneName,
                                         const ReplaceSceneDelegate& replaceSceneDelegate) {
    // An unknown name returns before anything is touched, so a running change goes on.
    if (!Scenes::Exists(sceneName)) return Log::Error("There is no scene {}", sceneName);
    // Both routines use `_transition` and must stop before it is destroyed and replaced.
    _replaceSceneRoutine.Stop();
    _startSceneRoutine.Stop();
    if (_load) _load->Cancel();
    if (_transition) _transition->Destroy();

    _transition = std::make_unique<SceneTransitionFade>();
    Call(replaceSceneDelegate);
    _replaceSceneRoutine = StartRoutine(LoadRoutine(sceneName));
}

Routine SceneTransitionManager::LoadRoutine(std::string sceneName) {
    _isLoad = true;
    _load = Scenes::LoadHeld(sceneName);
    _transition->Create();
    _transition->SetPosition(kCurtainPosition);
    _isActive = true;

    co_await Until([this] { return _transition->Close(); });
    // The load is held at `kReady` until `AllowActivation`, so the swap happens only behind a
    // closed curtain.
    co_await Until([this] { return _load->Progress() >= SceneLoad::kReady; });
    _isLoad = false;
    _load->AllowActivation();
}

void SceneTransitionManager::StartScene() {
    // The caller is a scene that is already being left, and the curtain belongs to the next one.
    if (_load && !_load->IsDone()) return;
    if (_transition) _transition->OpenStart();
    _startSceneRoutine = StartRoutine(StartSceneRoutine());
}

Routine SceneTransitionManager::StartSceneRoutine() {
    if (_transition) {
        co_await Until([this] { return _transition->Open(); });
        // Empties the member as well, so a later `BeginChange` finds no old curtain to destroy.
        std::exchange(_transition, nullptr)->Destroy();
    }
    _isActive = false;
    if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SceneTransitionFinish();
}

}  // namespace veltrune
