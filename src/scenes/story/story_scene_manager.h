#pragma once

#include <cstdint>

#include "framework/scene/scene_base.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the pages of the story scene.
struct StorySceneMainUIManager {
    enum class PageKind { kClassSelect, kChapterSelect };
};

// TODO: the scene itself. So far only the ways in.
class StorySceneManager {
public:
    static void ReplaceScene() { SceneBase::ReplaceScene("StoryScene"); }
    static void ReplaceScene(CardClass, StorySceneMainUIManager::PageKind, uint32_t /*chapterId*/,
                             bool /*deckPicker*/) {
        ReplaceScene();
    }
};

}  // namespace veltrune
