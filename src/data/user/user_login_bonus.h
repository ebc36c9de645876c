/*
 * Declares two login bonus tables of the same shape, which differ in their key: bonus_id for one,
 * campaign_id for the other. They add no methods of their own.
 */
#pragma once

#include "data/data_table.h"

namespace veltrune {

// Each initializer reads the column it names while the row is built, so a renamed column must be
// changed here too.
struct UserLoginBonusValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _bonusId = Column("bonus_id");
    uint32_t _loginCnt = Column("login_cnt");
    bool _playFlg = Column("play_flg");
    DateTime _loginDate = Column("login_date");
    DateTime _makeDate = Column("make_date");
};
struct UserLoginBonusValue : DataRow<UserLoginBonusValue, UserLoginBonusValueBase> {};
class UserLoginBonus : public BaseDataTable2<UserLoginBonus, UserLoginBonusValue, "user_login_bonus", "bonus_id"> {};

// Mirrors UserLoginBonusValueBase with campaign_id as the id, so a column added to both replies
// needs a field in each.
struct UserCampaignLoginBonusValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    uint32_t _campaignId = Column("campaign_id");
    uint32_t _loginCnt = Column("login_cnt");
    bool _playFlg = Column("play_flg");
    DateTime _loginDate = Column("login_date");
    DateTime _makeDate = Column("make_date");
};
struct UserCampaignLoginBonusValue : DataRow<UserCampaignLoginBonusValue, UserCampaignLoginBonusValueBase> {};
class UserCampaignLoginBonus : public BaseDataTable2<UserCampaignLoginBonus, UserCampaignLoginBonusValue,
                                                     "user_campaign_login_bonus", "campaign_id"> {};

}  // namespace veltrune
