#pragma once

#include <memory>
#include <string>

#include "framework/scene/touch_base.h"
#include "framework/singleton_behaviour.h"

namespace veltrune {

class SceneLoad;
class SceneTransitionInterface;
class UIMessageWindow;

enum class ReplaceKind { kNone, kFade };

/// Runs every scene change: closes the curtain, swaps the scene behind it, and opens it once the new one is laid out.
class SceneTransitionManager : public SingletonBehaviour<SceneTransitionManager> {
public:
    using ReplaceSceneDelegate = Action;
    static constexpr char kClassName[] = "SceneTransitionManager";

    SceneTransitionManager();
    ~SceneTransitionManager() override;

    /// Screens use the operations of the same names on `SceneBase`.
    void ReplaceScene(const std::string& sceneName, ReplaceSceneDelegate replaceSceneDelegate, ReplaceKind kind);
    void ForceReplaceScene(const std::string& sceneName, ReplaceSceneDelegate replaceSceneDelegate, ReplaceKind kind);
    /// The new scene's layout is built.
    void StartScene();
    /// From the start of a change until its curtain has opened.
    bool IsActive() const { return _isActive; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    void BeginChange(const std::string& sceneName, const ReplaceSceneDelegate& replaceSceneDelegate);
    Routine LoadRoutine(std::string sceneName);
    Routine StartSceneRoutine();
    void RefuseBackKey();

    bool _isActive = false;
    bool _isLoad = false;
    std::unique_ptr<SceneTransitionInterface> _transition;
    std::shared_ptr<SceneLoad> _load;
    TouchBase _touch;
    Ref<UIMessageWindow> _systemMessageWindow;
    RoutineHandle _replaceSceneRoutine;
    RoutineHandle _startSceneRoutine;
};

}  // namespace veltrune
