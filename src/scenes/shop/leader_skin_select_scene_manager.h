#pragma once

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// Chooses which of the player's skins leads each class.
class LeaderSkinSelectSceneManager : public PagedScene<LeaderSkinSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "LeaderSkinSelectScene";
    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;
};

}  // namespace veltrune
