#pragma once

#include <string>

#include "data/data_table.h"

namespace veltrune {

struct UserSettingValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    std::string _cidUnique = Column("cid_unique");
    uint32_t _pushNotificationFlg = Column("push_notification_flg");
    uint32_t _replayPublishFlg = Column("replay_publish_flg");
    uint32_t _inviteOnlineFlg = Column("invite_online_flg");
    uint32_t _inviteOfflineFlg = Column("invite_offline_flg");
    uint32_t _inviteInbattleFlg = Column("invite_inbattle_flg");
    std::string _deviceToken = Column("device_token");
    std::string _pushRegId = Column("push_reg_id");
    std::string _uniqueId = Column("unique_id");
    std::string _pass = Column("pass");
    std::string _reviewVersion = Column("review_version");
};

struct UserSettingValue : DataRow<UserSettingValue, UserSettingValueBase> {
    UserSettingValue() { ResetOptionData(); }

    /// Switches the five flags on.
    void ResetOptionData();
    /// Sends the five flags, without a loading mark.
    void RequestUpdateOptionData() const;
};

/// The settings that follow the account rather than the device. Screens change them through OptionData.
class UserSetting : public BaseDataTable<UserSetting, UserSettingValue, "user_setting"> {};

}  // namespace veltrune
