#pragma once

#include "scenes/home/home_scene_manager.h"

namespace veltrune {

// TODO: help, the season's record and the event.
class BattlePage : public HomeSceneMovementBase {
public:
    void Init(Action goBack) {
        std::vector<SceneObject> contents;
        for (const SceneObject part : GetObject().Children()) {
            if (part->Name() != "Title" && part->Name() != "BackButton") contents.push_back(part);
        }
        HomeSceneMovementBase::Init(contents, 1);
        SetOnPageOpen([this, goBack] { HomeSceneManager::SetBackKeyCallback([this, goBack] { PageClose(goBack); }); });
        SetOnPageClose([] { HomeSceneManager::SetBackKeyCallback(nullptr); });
    }
    void SetBackButtonCallback(Action goBack) {
        SetButtonMotionAndCallback(_backButton, [this, goBack] { PageClose(goBack); });
    }

protected:
    using HomeSceneMovementBase::Init;
};

class BattleSingleUI : public BattlePage {};
class BattleTutorialUI : public BattlePage {};
class BattleVersusUI : public BattlePage {
public:
    void SetSeasonData() {}
    void SetPrivateBattleInviteIcon(bool) {}
};

}  // namespace veltrune
