/*
 * Describes battles against the computer and the two ways to reach them. A story lists its
 * chapters as text, and a practice battle names one through _chapterId, so both lead to a row of
 * ChapterMaster. Each table is keyed by one id column, and the searches by chapter, class or
 * difficulty are added on top.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

struct ChapterMasterValueBase : RowFields {
    uint32_t _chapterId = Column("chapter_id");
    std::string _name = Column("name");
    uint32_t _startScenarioId = Column("start_scenario_id");
    uint32_t _endScenarioId = Column("end_scenario_id");
    uint32_t _myDeckId = Column("my_deck_id");  ///< Used when the player brings no deck.
    uint32_t _mySkinId = Column("my_skin_id");  ///< 0: the skin that the player chose.
    // GetDeckCardIds reads this for any camp other than kMy.
    uint32_t _enemyDeckId = Column("enemy_deck_id");
    uint32_t _enemySkinId = Column("enemy_skin_id");
    uint32_t _commonAiId = Column("common_ai_id");
    uint32_t _classAiId = Column("class_ai_id");
    uint32_t _aiStrengthId = Column("ai_strength_id");
    std::string _clearReward = Column("clear_reward");
};

/// One battle against the computer, between two scenarios.
struct ChapterMasterValue : DataRow<ChapterMasterValue, ChapterMasterValueBase> {
    /// Empty when that side has no prebuilt deck.
    std::vector<uint32_t> GetDeckCardIds(PlayerCamp camp) const;
};

class ChapterMaster : public BaseDataTable2<ChapterMaster, ChapterMasterValue, "chapter_master", "chapter_id"> {};

struct StoryMasterValueBase : RowFields {
    uint32_t _storyId = Column("story_id");
    CardClass _class = Column("class");
    std::string _name = Column("name");
    // Kept as raw text; InitMember derives _chapterIdList from it, so a later change here would
    // not reach the list.
    std::string _chapterIds = Column("chapter_ids");
};

class StoryMasterValue : public DataRow<StoryMasterValue, StoryMasterValueBase> {
public:
    void InitMember() override;
    // Refers to the row's own vector, so the row must outlive the reference.
    const std::vector<uint32_t>& GetChapterIds() const { return _chapterIdList; }
    CardClass GetDeckClass() const { return _class; }

private:
    // Not a column: it stays empty until InitMember has run.
    std::vector<uint32_t> _chapterIdList;
};

/// Both searches give null when nothing matches.
class StoryMaster : public BaseDataTable2<StoryMaster, StoryMasterValue, "story_master", "story_id"> {
public:
    RowPtr GetStoryMasterFromChapterId(uint32_t chapterId) const;
    RowPtr GetStoryMasterFromClass(CardClass cardClass) const;
};

// Searches identify a battle by its two classes and difficulty, while _uId serves as the table's
// key. Nothing here keeps that combination unique; with duplicates, the search with a difficulty
// gives the first match.
struct PracticeBattleMasterValueBase : RowFields {
    uint32_t _uId = Column("u_id");
    CardClass _class = Column("class");
    CardClass _enemyClass = Column("enemy_class");
    SingleDifficult _difficult = Column("difficult");
    uint32_t _chapterId = Column("chapter_id");  ///< Supplies the opponent.
};

struct PracticeBattleMasterValue : DataRow<PracticeBattleMasterValue, PracticeBattleMasterValueBase> {
    CardClass GetPlayerClass() const { return _class; }
    CardClass GetEnemyClass() const { return _enemyClass; }
    SingleDifficult GetDifficult() const { return _difficult; }
    // The sides are not interchangeable: a row for class 1 against class 2 does not match a search
    // for 2 against 1.
    bool Equals(CardClass playerClass, CardClass enemyClass) const {
        return _class == playerClass && _enemyClass == enemyClass;
    }
    // Builds on the overload above, so both searches agree on what a pairing is.
    bool Equals(CardClass playerClass, CardClass enemyClass, SingleDifficult difficult) const {
        return Equals(playerClass, enemyClass) && _difficult == difficult;
    }
};

// The overloads of GetValue declared here would hide those of the base table, so the using line
// brings them back into reach.
class PracticeBattleMaster
    : public BaseDataTable2<PracticeBattleMaster, PracticeBattleMasterValue, "practice_battle_master", "u_id"> {
public:
    using BaseDataTable2::GetValue;
    /// Null when there is none.
    RowPtr GetValue(CardClass playerClass, CardClass enemyClass, SingleDifficult difficult) const;
    RowList GetValue(CardClass playerClass, CardClass enemyClass) const;
};

}  // namespace veltrune
