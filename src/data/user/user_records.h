/*
 * Declares the tables of the player's progress: chapters, battle room, rank, seasons, wins and
 * events. Each one pairs a struct whose initializers read the columns with a DataRow type built on
 * it, and a table class that gives the data name and, for keyed tables, the key column.
 * UserBattle, UserSeason and UserTotalVictory add a method; the others are plain storage.
 */
#pragma once

#include <functional>
#include <string>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserChapterValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _chapterId = Column("chapter_id");
    DateTime _insertDate = Column("insert_date");
    // A row exists as soon as the chapter is open, so finding one does not mean the chapter was
    // cleared; this flag tells.
    bool _isClear = Column("is_clear");
};
struct UserChapterValue : DataRow<UserChapterValue, UserChapterValueBase> {};
/// A row for each story chapter that is open to the player.
class UserChapter : public BaseDataTable2<UserChapter, UserChapterValue, "user_chapter", "chapter_id"> {};

struct UserBattleValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    std::string _roomId = Column("room_id");
};
struct UserBattleValue : DataRow<UserBattleValue, UserBattleValueBase> {};

class UserBattle : public BaseDataTable<UserBattle, UserBattleValue, "user_battle"> {
public:
    /// Asks, without a loading mark, whether an invitation to a private battle is waiting.
    void IsPrivateBattleInviteRequest(std::function<void(bool)> callback) const;
};

struct UserRankValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _rankId = Column("rank_id");
    uint32_t _latestRankId = Column("latest_rank_id");
    uint32_t _exp = Column("exp");
    uint32_t _promotionWinCnt = Column("promotion_win_cnt");
    uint32_t _promotionLoseCnt = Column("promotion_lose_cnt");
};
struct UserRankValue : DataRow<UserRankValue, UserRankValueBase> {};
// BaseDataTable takes no key column, so this table and UserBattle are not looked up by an id as
// the others here are.
class UserRank : public BaseDataTable<UserRank, UserRankValue, "user_rank"> {};

// GetNowSeasonData builds one of these with no reply behind it and sets just the first two fields,
// relying on the rest to read as zero.
struct UserSeasonValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _seasonNo = Column("season_no");
    uint32_t _level = Column("level");
    uint32_t _totalWinCnt = Column("total_win_cnt");
    uint32_t _totalLoseCnt = Column("total_lose_cnt");
    uint32_t _totalDrawCnt = Column("total_draw_cnt");
};
struct UserSeasonValue : DataRow<UserSeasonValue, UserSeasonValueBase> {};

// With season_no as the key, rows of several seasons can stand side by side; SeasonMaster's number
// picks the current one.
class UserSeason : public BaseDataTable2<UserSeason, UserSeasonValue, "user_season", "season_no"> {
public:
    /// The current season's row, or a row of zeros when the player has none yet.
    RowPtr GetNowSeasonData();

private:
    // Made when first needed and then reused. Callers share this one object, so a change through
    // the returned pointer shows up for all of them.
    RowPtr _empty;
};

struct UserVictoryValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _battleKind = Column("battle_kind");
    uint32_t _winCnt = Column("win_cnt");
    uint32_t _bestWinCnt = Column("best_win_cnt");
};
struct UserVictoryValue : DataRow<UserVictoryValue, UserVictoryValueBase> {};
/// The winning streak of each BattleKind.
class UserVictory : public BaseDataTable2<UserVictory, UserVictoryValue, "user_victory", "battle_kind"> {};

struct UserTotalVictoryValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    // Holds the number of a BattleKind, which GetBattleTotalVictory casts its argument to for the
    // lookup.
    uint32_t _battleKind = Column("battle_kind");
    uint32_t _winCnt = Column("win_cnt");
};
struct UserTotalVictoryValue : DataRow<UserTotalVictoryValue, UserTotalVictoryValueBase> {};

class UserTotalVictory
    : public BaseDataTable2<UserTotalVictory, UserTotalVictoryValue, "user_total_victory", "battle_kind"> {
public:
    uint32_t GetBattleTotalVictory(BattleKind kind) const;
};

struct UserEventValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _eventId = Column("event_id");
    uint32_t _matchCnt = Column("match_cnt");
    uint32_t _winCnt = Column("win_cnt");
    uint32_t _streakWinCnt = Column("streak_win_cnt");
    DateTime _updateDate = Column("update_date");
};
struct UserEventValue : DataRow<UserEventValue, UserEventValueBase> {};
// One row per event, so the counts of different events stay apart.
class UserEvent : public BaseDataTable2<UserEvent, UserEventValue, "user_event", "event_id"> {};

}  // namespace veltrune
