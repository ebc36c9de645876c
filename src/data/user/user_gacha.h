/*
 * Declares two tables of pack counters, one keyed by pack and one by campaign and pack together.
 * Each field reads its column as the row is built.
 */
#pragma once

#include "data/data_table.h"

namespace veltrune {

struct UserGachaValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _gachaId = Column("gacha_id");
    uint32_t _totalCnt = Column("total_cnt");
    uint32_t _probabilityCnt = Column("probability_cnt");
};
struct UserGachaValue : DataRow<UserGachaValue, UserGachaValueBase> {};
class UserGacha : public BaseDataTable2<UserGacha, UserGachaValue, "user_gacha", "gacha_id"> {};

struct UserGachaCampaignValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _campaignId = Column("campaign_id");
    uint32_t _gachaId = Column("gacha_id");
    uint32_t _buyCnt = Column("buy_cnt");
    // From this moment on, _buyCnt no longer counts against the limit: with a limit of 1 and one
    // purchase, the answer is no before it and yes from it onwards.
    DateTime _updateDate = Column("update_date");
};
struct UserGachaCampaignValue : DataRow<UserGachaCampaignValue, UserGachaCampaignValueBase> {};

// The first key can also be looked up alone, which tells a campaign without rows from one that
// lacks this pack.
class UserGachaCampaign : public BaseDataTable3<UserGachaCampaign, UserGachaCampaignValue, "user_gacha_campaign",
                                                "campaign_id", "gacha_id"> {
public:
    /// Whether the player may still buy the pack at the campaign's price. Purchases count until the row's update date.
    bool GetUserCampaingPossible(uint32_t campaignId, uint32_t gachaId, uint32_t limitedCnt) const;
};

}  // namespace veltrune
