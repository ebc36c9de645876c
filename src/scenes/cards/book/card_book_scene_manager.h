#pragma once

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The deck book and the card list, as two entries of a screen of their own.
class CardBookSceneMainUIManager : public SceneMainUIBase {
protected:
    bool Init() override;
};

/// The book on a screen of its own, from before the home screen had a book tab. No screen leads here now.
class CardBookSceneManager : public PagedScene<CardBookSceneManager> {
public:
    static constexpr char kSceneName[] = "CardBookScene";
    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
    /// Only a pushed handler makes the back key do something here.
    void LeaveByBackKey() override { CreateSystemWindow(); }
};

}  // namespace veltrune
