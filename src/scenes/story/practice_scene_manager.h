#pragma once

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// Sets up a battle against the computer: a deck, the opponent's class and a difficulty.
class PracticeSceneManager : public PagedScene<PracticeSceneManager> {
public:
    static constexpr char kSceneName[] = "PracticeScene";

    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
};

}  // namespace veltrune
