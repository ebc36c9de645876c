/*
 * Adds to the class picker the name of the chapter reached in each class's story, or a clear label
 * once all of it is done. Two chapter labels take turns with the base's two views, so a change of
 * class fades one in while the other fades out. The text is worked out from the player's chapter
 * records each time it is set.
 */
#include "scenes/story/chapters/story_class_select_ui.h"

#include "data/master/story_master.h"
#include "data/user/user_records.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

/// The name of the last chapter that the player has opened; nothing once the whole story is cleared.
std::optional<std::string> ReachedChapter(CardClass cls) {
    const auto story = StoryMaster::Instance().GetStoryMasterFromClass(cls);
    // An empty name is not the same as no value, which would show the clear label for a class that
    // has no story.
    if (!story) return "";
    std::string name;
    bool isPending = false;
    // The last chapter with a record gives the name. With chapters 1 to 3, where 1 is cleared and
    // 2 only open, the result is the name of 2; with all three cleared it is nothing.
    for (const uint32_t chapterId : story->GetChapterIds()) {
        const auto record = UserChapter::Instance().TryGetValue(chapterId);
        if (record) name = ChapterMaster::Instance().GetValueFromPrimaryKey(chapterId)->_name;
        if (!record || !record->_isClear) isPending = true;
    }
    return isPending ? std::optional(name) : std::nullopt;
}

}  // namespace

void StoryClassSelectUI::Init(CardClass firstViewClass, uint32_t sevSkinId, uint32_t rudSkinId, uint32_t lumeSkinId,
                              uint32_t geshSkinId, uint32_t brumSkinId) {
    ClassSelectUIBase::Init(firstViewClass, sevSkinId, rudSkinId, lumeSkinId, geshSkinId, brumSkinId);
    ChapterLabel(1 - _nowViewIndex).SetActive(false);
    SetChapterName();
}

void StoryClassSelectUI::PageOpen() {
    SetActive(true);
    ChapterLabel(1 - _nowViewIndex).SetActive(false);
    ViewOpen();
}

void StoryClassSelectUI::PageClose(Action callback) {
    ViewClose(Bind([this, callback] {
        Call(callback);
        SetActive(false);
    }));
}

void StoryClassSelectUI::ClassSelectButtonCallback(CardClass selectedClass) {
    if (selectedClass == _viewClass) return;
    // The base call comes first, since the lines after it read the current class and view index.
    ClassSelectUIBase::ClassSelectButtonCallback(selectedClass);
    SetChapterName();
    FadeIn(ChapterLabel(_nowViewIndex), kFadeDuration);
    FadeOut(ChapterLabel(1 - _nowViewIndex), kFadeDuration);
}

SceneObject StoryClassSelectUI::ChapterLabel(uint32_t viewIndex) const {
    // View index 0 belongs to ChapterName1 and index 1 to ChapterName2, so 1 - _nowViewIndex picks
    // the other label.
    return GetChildren(fmt::format("FrontPanel/ClassDetail/ChapterName{}", viewIndex + 1));
}

void StoryClassSelectUI::SetChapterName() {
    const std::optional<std::string> chapter = ReachedChapter(_viewClass);
    ReplaceTextString(ChapterLabel(_nowViewIndex), chapter.value_or(""));
    GetChildren("FrontPanel/ClassDetail/ClearLabel").SetActive(!chapter);
}

}  // namespace veltrune
