/*
 * Answers questions about the steps of the ladder and about the season that is open now.
 */
#include "data/master/rank_master.h"

namespace veltrune {

bool RankMaster::IsPromotionBattleStyle(uint32_t rankId) const {
    // Steps are neighbours by consecutive ids; after the last one there is no row, and the answer
    // is false.
    const RowPtr next = TryGetValue(rankId + 1);
    return next && next->_viewRank != GetValueFromPrimaryKey(rankId)->_viewRank;
}

uint32_t SeasonMaster::GetNowSeasonNo() const {
    const RowPtr season = FindFirst(&SeasonMasterValue::IsOnTime);
    return season ? season->_seasonNo : 0;
}

SeasonRewardMaster::RowMap SeasonRewardMaster::GetNowRewardData() const {
    const RowMap* rewards = _value.Find(SeasonMaster::Instance().GetNowSeasonNo());
    return rewards ? *rewards : RowMap();
}

}  // namespace veltrune
