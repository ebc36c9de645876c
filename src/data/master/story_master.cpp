/*
 * Resolves a chapter's decks by key, and finds stories and practice battles by searching rows for
 * values that are not the table's key.
 */
#include "data/master/story_master.h"

#include <algorithm>

#include "data/master/deck_master.h"
#include "framework/game_utils.h"

namespace veltrune {

std::vector<uint32_t> ChapterMasterValue::GetDeckCardIds(PlayerCamp camp) const {
    const auto deck = DeckMaster::Instance().TryGetValue(camp == PlayerCamp::kMy ? _myDeckId : _enemyDeckId);
    return deck ? deck->GetCardIdList() : std::vector<uint32_t>();
}

// Splits the text once for each row, so that searches by chapter compare ready numbers. It needs
// _chapterIds to be filled already.
void StoryMasterValue::InitMember() { _chapterIdList = GameUtils::StringToList(_chapterIds); }

// If two stories listed the same chapter, the first one found would be returned.
StoryMaster::RowPtr StoryMaster::GetStoryMasterFromChapterId(uint32_t chapterId) const {
    return FindFirst(
        [=](const StoryMasterValue& story) { return std::ranges::count(story.GetChapterIds(), chapterId) > 0; });
}

StoryMaster::RowPtr StoryMaster::GetStoryMasterFromClass(CardClass cardClass) const {
    return FindFirst([=](const StoryMasterValue& story) { return story._class == cardClass; });
}

// The difficulty narrows the pairing to one row, whereas the overload without it returns the rows
// of the pairing at every difficulty.
PracticeBattleMaster::RowPtr PracticeBattleMaster::GetValue(CardClass playerClass, CardClass enemyClass,
                                                            SingleDifficult difficult) const {
    return FindFirst(
        [=](const PracticeBattleMasterValue& row) { return row.Equals(playerClass, enemyClass, difficult); });
}

PracticeBattleMaster::RowList PracticeBattleMaster::GetValue(CardClass playerClass, CardClass enemyClass) const {
    return FindAll([=](const PracticeBattleMasterValue& row) { return row.Equals(playerClass, enemyClass); });
}

}  // namespace veltrune
