/*
 * Declares the controller that keeps the current page, chapter and deck step; Init builds both
 * pages, and the private callbacks move between them.
 */
#pragma once

#include <cstdint>

#include "framework/scene/scene_main_ui_base.h"
#include "shared/php_define.h"

namespace veltrune {

class StoryChapterSelectUI;
class StoryClassSelectUI;

/// Leads through the story scene's pages to the popup that starts a chapter.
class StorySceneMainUIManager : public SceneMainUIBase {
public:
    enum class PageKind { kClassSelect, kChapterSelect };

    void Init(CardClass cls, PageKind kind, uint32_t chapterId, bool isDeckSelect);

private:
    using SceneMainUIBase::Init;

    void OpenClassPage();
    void OpenChapterPage(CardClass cls);
    void ChangeTitle();
    void ClassSelectButtonCallback(CardClass cls);
    void ReturnToClassPage();
    void ReturnButtonCallback();
    void DescriptionButtonCallback();
    void ChapterSelectedCallback(uint32_t chapterId);
    void OpenDeckSelect();
    void CloseDeckSelect();
    void OpenStoryBattlePopup(uint32_t deckId);

    PageKind _kind = PageKind::kClassSelect;
    Ref<StoryClassSelectUI> _classPage;
    Ref<StoryChapterSelectUI> _chapterPage;
    // Set by Init and by each chapter choice, and read when the battle popup is created.
    uint32_t _selectedChapterId = 0;
    bool _isDeckSelect = false;
    // True from the press that picks a class until the chapter page opens; the decision and back
    // buttons do nothing meanwhile.
    bool _isLeavingClassPage = false;
};

}  // namespace veltrune
