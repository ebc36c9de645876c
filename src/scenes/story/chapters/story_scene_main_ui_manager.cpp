/*
 * Moves the story scene between its class page and its chapter page, with deck selection as a
 * further state inside the chapter page. Choosing a class closes the class page, and the end of
 * that close opens the chapter page; a chosen chapter then leads to deck selection or straight to
 * the battle popup. _kind and _isDeckSelect hold the current step, and both the title and the back
 * button follow them.
 */
#include "scenes/story/chapters/story_scene_main_ui_manager.h"

#include "data/master/story_master.h"
#include "framework/framework.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/chapters/story_battle_popup.h"
#include "scenes/story/chapters/story_chapter_select_ui.h"
#include "scenes/story/chapters/story_class_select_ui.h"
#include "scenes/story/story_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

void StorySceneMainUIManager::Init(CardClass cls, PageKind kind, uint32_t chapterId, bool isDeckSelect) {
    _selectedChapterId = chapterId;

    _classPage = GetChildren("ClassSelectUI").AddComponent<StoryClassSelectUI>();
    _classPage->InitFromDefaultSkin(CardClass::kSev);
    _classPage->SetDecisionButtonCallback(Bind([this](CardClass chosen) { ClassSelectButtonCallback(chosen); }));

    _chapterPage = GetChildren("ChapterSelectUI").AddComponent<StoryChapterSelectUI>();
    _chapterPage->SetChapterSelectedCallback(Bind([this](uint32_t id) { ChapterSelectedCallback(id); }));
    _chapterPage->SetDeckSelectedCallback(Bind([this](uint32_t id) { OpenStoryBattlePopup(id); }));
    _chapterPage->SetActive(false);

    SetButtonMotionAndCallback("BackButton", Bind(&StorySceneMainUIManager::ReturnButtonCallback),
                               SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("DescriptionButton", Bind(&StorySceneMainUIManager::DescriptionButtonCallback));

    // A start on the class page ends here, with chapterId kept and isDeckSelect without effect.
    // The other start calls OpenChapterPage first, because deck selection is a state of that page.
    // The argument cls reaches only the chapter page; the class page begins at kSev either way.
    if (kind == PageKind::kClassSelect) return;
    _classPage->SetActive(false);
    OpenChapterPage(cls);
    if (isDeckSelect) OpenDeckSelect();
}

void StorySceneMainUIManager::OpenClassPage() {
    _kind = PageKind::kClassSelect;
    StorySceneManager::SetBackKeyCallback(nullptr);
    _classPage->PageOpen();
    ChangeTitle();
}

void StorySceneMainUIManager::OpenChapterPage(CardClass cls) {
    _kind = PageKind::kChapterSelect;
    _isLeavingClassPage = false;
    StorySceneManager::SetBackKeyCallback(Bind(&StorySceneMainUIManager::ReturnToClassPage));
    _chapterPage->SetSelectedClass(cls);
    _chapterPage->PageOpen();
    ChangeTitle();
}

void StorySceneMainUIManager::ChangeTitle() {
    const char* chapterPageTitle = _isDeckSelect ? "デッキ選択" : "チャプター選択";
    ReplaceTextString("Title/Label", _kind == PageKind::kClassSelect ? "クラス選択" : chapterPageTitle);
}

void StorySceneMainUIManager::ClassSelectButtonCallback(CardClass cls) {
    // exchange returns the old flag: the first press reads false and goes on, a second one during
    // the close reads true and stops. OpenChapterPage clears the flag.
    if (std::exchange(_isLeavingClassPage, true)) return;
    StorySceneManager::SetBackKeyEnable(false);
    _classPage->PageClose(Bind(&StorySceneMainUIManager::OpenChapterPage, cls));
}

void StorySceneMainUIManager::ReturnToClassPage() {
    _chapterPage->PageClose(Bind(&StorySceneMainUIManager::OpenClassPage));
}

void StorySceneMainUIManager::ReturnButtonCallback() {
    if (_isLeavingClassPage) return;
    // Goes back one step, innermost first. _kind stays kChapterSelect during deck selection, so
    // testing it first would jump past the chapter list to the class page.
    if (_isDeckSelect) return CloseDeckSelect();
    if (_kind == PageKind::kChapterSelect) return ReturnToClassPage();
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
}

void StorySceneMainUIManager::DescriptionButtonCallback() {
    TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kBattleSingleStory);
}

// The id is stored at once because OpenStoryBattlePopup reads it later, when a deck has been
// chosen. An unknown id opens nothing; a chapter without cards for kMy asks for a deck, and one
// that has them goes to the popup with kChapterDeck.
void StorySceneMainUIManager::ChapterSelectedCallback(uint32_t chapterId) {
    _selectedChapterId = chapterId;
    const auto chapter = ChapterMaster::Instance().TryGetValue(chapterId);
    if (!chapter) return;
    if (chapter->GetDeckCardIds(PlayerCamp::kMy).empty()) return OpenDeckSelect();
    OpenStoryBattlePopup(StoryBattlePopup::kChapterDeck);
}

void StorySceneMainUIManager::OpenDeckSelect() {
    // Only the change from false to true goes on, so a repeated call does not register the back
    // key callback again.
    if (std::exchange(_isDeckSelect, true)) return;
    ChangeTitle();
    _chapterPage->SetIsDeckSelected(true);
    StorySceneManager::SetBackKeyCallback(Bind(&StorySceneMainUIManager::CloseDeckSelect));
}

void StorySceneMainUIManager::CloseDeckSelect() {
    if (!std::exchange(_isDeckSelect, false)) return;
    ChangeTitle();
    _chapterPage->SetIsDeckSelected(false);
    StorySceneManager::SetBackKeyCallback(nullptr);
}

void StorySceneMainUIManager::OpenStoryBattlePopup(uint32_t deckId) {
    StoryBattlePopup::Create(_selectedChapterId, deckId)->Open();
}

VELTRUNE_COMPONENT(StorySceneMainUIManager);

}  // namespace veltrune
