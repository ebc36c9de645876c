/*
 * Opens story mode on a chosen page. The arguments of `ReplaceScene` wait in a singleton while the
 * scene changes, and `CreateSceneLayout` hands them to the main UI, then adds the header and
 * footer at one common depth.
 */
#include "scenes/story/story_scene_manager.h"

#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"

namespace veltrune {
namespace {

using PageKind = StorySceneMainUIManager::PageKind;

constexpr int kBarDepth = 4;

struct StoryEntry : Singleton<StoryEntry> {
    CardClass _class = CardClass::kSev;
    PageKind _pageKind = PageKind::kClassSelect;
    uint32_t _chapterId = 0;
    bool _isDeckSelect = false;
};

}  // namespace

// Passes every value explicitly, so a class or chapter from an earlier visit doesn't come back.
void StorySceneManager::ReplaceScene() { ReplaceScene(CardClass::kSev, PageKind::kClassSelect, 0, false); }

void StorySceneManager::ReplaceScene(CardClass cls, PageKind pageKind, uint32_t chapterId, bool isDeckSelect) {
    // The entry has to be complete before `Enter`, as the layout takes its values from here and
    // not from parameters.
    StoryEntry& entry = StoryEntry::Instance();
    entry._class = cls;
    entry._pageKind = pageKind;
    entry._chapterId = chapterId;
    entry._isDeckSelect = isDeckSelect;
    Enter();
}

void StorySceneManager::CreateSceneLayout() {
    const StoryEntry& entry = StoryEntry::Instance();
    WidgetManager::CreateTemplate<StorySceneMainUIManager>("UI/Scenes/StoryScene/StorySceneMainUI")
        ->Init(entry._class, entry._pageKind, entry._chapterId, entry._isDeckSelect);
    Header::Create(kBarDepth);
    Footer::Create(FooterKind::kNone, kBarDepth);
}

VELTRUNE_COMPONENT(StorySceneManager);

}  // namespace veltrune
