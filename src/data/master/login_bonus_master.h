#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "data/master/dated_row.h"

namespace veltrune {

/// A calendar of rewards.
struct BonusCalendarFields : DatedRowFields {
    std::string _reward = Column("reward");

    /// One reward text for each login day.
    std::vector<std::string> GetRewardList() const;
};

enum class BalloonWordKind { kNormal = 1, kComplete = 2 };

/// What a leader says on a login day, and on the day that completes the calendar.
struct BonusBalloonFields : RowFields {
    uint32_t _skinId = Column("skin_id");
    std::string _normal = Column("normal");
    std::string _complete = Column("complete");

    /// Piece 0 is the line, and piece 1, if there is one, the expression's number.
    std::vector<std::string> GetWordAndExpression(BalloonWordKind kind) const;
};

struct LoginBonusMasterValueBase : BonusCalendarFields {
    uint32_t _bonusId = Column("bonus_id");
};

struct LoginBonusMasterValue : DataRow<LoginBonusMasterValue, LoginBonusMasterValueBase> {};

class LoginBonusMaster
    : public BaseDataTable2<LoginBonusMaster, LoginBonusMasterValue, "login_bonus_master", "bonus_id"> {
public:
    /// The first open calendar; an empty row, of id 0, when none is open.
    RowPtr GetNowData() const;
};

using LoginBonusBalloonMasterValueBase = BonusBalloonFields;
struct LoginBonusBalloonMasterValue : DataRow<LoginBonusBalloonMasterValue, LoginBonusBalloonMasterValueBase> {};

class LoginBonusBalloonMaster : public BaseDataTable2<LoginBonusBalloonMaster, LoginBonusBalloonMasterValue,
                                                      "login_bonus_balloon_master", "skin_id"> {
public:
    using WordKind = BalloonWordKind;
};

struct CampaignLoginBonusMasterValueBase : BonusCalendarFields {
    uint32_t _campaignId = Column("campaign_id");
    std::string _imgName = Column("img_name");
};

struct CampaignLoginBonusMasterValue : DataRow<CampaignLoginBonusMasterValue, CampaignLoginBonusMasterValueBase> {
    /// Drops the image name's extension.
    void InitMember() override { _imgName = _imgName.substr(0, _imgName.find('.')); }
    std::string GetTitleImagePath() const { return "Image/LoginBonus/" + _imgName; }
};

class CampaignLoginBonusMaster : public BaseDataTable2<CampaignLoginBonusMaster, CampaignLoginBonusMasterValue,
                                                       "campaign_login_bonus_master", "campaign_id"> {
public:
    RowList GetNowData() const { return FindAll(&CampaignLoginBonusMasterValue::IsOnTime); }
};

struct CampaignLoginBonusBalloonMasterValueBase : BonusBalloonFields {
    uint32_t _campaignId = Column("campaign_id");
    std::string _turn = Column("turn");  ///< The login days on which this skin speaks, joined by ":".
};

struct CampaignLoginBonusBalloonMasterValue
    : DataRow<CampaignLoginBonusBalloonMasterValue, CampaignLoginBonusBalloonMasterValueBase> {};

class CampaignLoginBonusBalloonMaster
    : public BaseDataTable3<CampaignLoginBonusBalloonMaster, CampaignLoginBonusBalloonMasterValue,
                            "campaign_login_bonus_balloon_master", "campaign_id", "skin_id"> {
public:
    using CampaignWordKind = BalloonWordKind;
};

}  // namespace veltrune
