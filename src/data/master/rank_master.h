#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "shared/php_define.h"

namespace veltrune {

struct RankMasterValueBase : RowFields {
    uint32_t _rankId = Column("rank_id");
    PlayerRank _viewRank = Column("view_rank");
    uint32_t _viewLevel = Column("view_level");
    uint32_t _downRankId = Column("down_rank_id");  ///< 0: the step cannot fall.
    uint32_t _needExp = Column("need_exp");         ///< From the start of this step to the next.
    uint32_t _totalExp = Column("total_exp");       ///< At which this step starts.
    int32_t _winExpDown = Column("win_exp_down");
    int32_t _winExp = Column("win_exp");
    int32_t _winExpUp = Column("win_exp_up");
    int32_t _loseExpDown = Column("lose_exp_down");
    int32_t _loseExp = Column("lose_exp");
    int32_t _loseExpUp = Column("lose_exp_up");
    uint32_t _promotionWinCnt = Column("promotion_win_cnt");
    uint32_t _promotionBattleMax = Column("promotion_battle_max");
};

/// A step of the ranked ladder.
struct RankMasterValue : DataRow<RankMasterValue, RankMasterValueBase> {
    PlayerRank GetViewRank() const { return _viewRank; }
    bool IsPromotionBattle() const { return _promotionBattleMax != 0; }
};

class RankMaster : public BaseDataTable2<RankMaster, RankMasterValue, "rank_master", "rank_id"> {
public:
    /// Whether the next step shows another rank.
    bool IsPromotionBattleStyle(uint32_t rankId) const;
};

struct SeasonMasterValueBase : DatedRowFields {
    uint32_t _seasonNo = Column("season_no");
};

struct SeasonMasterValue : DataRow<SeasonMasterValue, SeasonMasterValueBase> {};

class SeasonMaster : public BaseDataTable2<SeasonMaster, SeasonMasterValue, "season_master", "season_no"> {
public:
    /// 0 when no season is open.
    uint32_t GetNowSeasonNo() const;
};

struct SeasonRewardMasterValueBase : RowFields {
    uint32_t _seasonNo = Column("season_no");
    uint32_t _level = Column("level");
    uint32_t _totalWinCnt = Column("total_win_cnt");
    std::string _reward = Column("reward");
};

struct SeasonRewardMasterValue : DataRow<SeasonRewardMasterValue, SeasonRewardMasterValueBase> {};

class SeasonRewardMaster
    : public BaseDataTable3<SeasonRewardMaster, SeasonRewardMasterValue, "season_reward_master", "season_no", "level"> {
public:
    /// The current season's rewards by level; empty when it has none.
    RowMap GetNowRewardData() const;
};

}  // namespace veltrune
