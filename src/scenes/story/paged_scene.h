#pragma once

#include <vector>

#include "framework/game_hooks.h"
#include "framework/scene/back_key_stack.h"
#include "framework/scene/scene_base.h"

namespace veltrune {

/// One of the pages that a scene's main view shows in turn.
class ScenePage {
public:
    virtual void PageOpen() = 0;
    /// Calls back when the page has left the screen.
    virtual void PageClose(Action callback) = 0;

protected:
    ~ScenePage() = default;
};

/// A scene whose back key leads back page by page. Each `Self` has a stack of its own.
template <class Self>
class PagedScene : public SceneBase, public SceneBackKeys<Self> {
public:
    using Keys = SceneBackKeys<Self>;
    using Keys::GetBackKeyEnable;
    using Keys::ResetBackKeyCallback;
    using Keys::SetBackKeyCallback;
    using Keys::SetBackKeyEnable;

    std::string GetSceneName() const override { return Self::kSceneName; }

protected:
    /// Goes to the scene with an empty stack.
    static void Enter() {
        ResetBackKeyCallback();
        SceneBase::ReplaceScene(Self::kSceneName);
    }

    void SceneTransitionFinish() override {
        SceneBase::SceneTransitionFinish();
        SetBackKeyEnable(true);
    }
    void SceneAndroidBackKey() override {
        if (!GetBackKeyEnable()) return CreateSystemWindow();
        if (!Keys::BackKeys().GoBack()) LeaveByBackKey();
    }
    /// The back key was pressed on the first page.
    virtual void LeaveByBackKey() { Hooks().goToHome(FooterKind::kBattle); }
};

}  // namespace veltrune
