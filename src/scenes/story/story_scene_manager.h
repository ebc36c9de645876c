#pragma once

#include <cstdint>

#include "scenes/story/chapters/story_scene_main_ui_manager.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

/// Story mode: the player picks a class, a chapter of its story and, unless the chapter brings one, a deck.
class StorySceneManager : public PagedScene<StorySceneManager> {
public:
    static constexpr char kSceneName[] = "StoryScene";

    /// Enters on the class page.
    static void ReplaceScene();
    static void ReplaceScene(CardClass cls, StorySceneMainUIManager::PageKind pageKind, uint32_t chapterId,
                             bool isDeckSelect);

protected:
    void CreateSceneLayout() override;
};

}  // namespace veltrune
