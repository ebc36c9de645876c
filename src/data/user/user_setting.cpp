/*
 * Resets the player's option flags and saves them to the server, whose reply is merged back into
 * UserSetting.
 */
#include "data/user/user_setting.h"

#include "net/http_manager.h"

namespace veltrune {

const TableRegistration<UserSetting> kTables;

// Changes only this row; RequestUpdateOptionData has to follow for the server to learn of it.
void UserSettingValue::ResetOptionData() {
    _pushNotificationFlg = _replayPublishFlg = _inviteOnlineFlg = _inviteOfflineFlg = _inviteInbattleFlg = 1;
}

void UserSettingValue::RequestUpdateOptionData() const {
    // The flags are copied here, so later edits to the row do not alter the request.
    const Json flags = {{"push_notification_flg", _pushNotificationFlg},
                        {"replay_publish_flg", _replayPublishFlg},
                        {"invite_online_flg", _inviteOnlineFlg},
                        {"invite_offline_flg", _inviteOfflineFlg},
                        {"invite_inbattle_flg", _inviteInbattleFlg}};
    HttpManager::Instance().Post("/option/set_setting.php", flags, [](const Json& reply) {
        if (!reply.contains("user_setting")) return false;
        UserSetting::Instance().SetValue(reply["user_setting"]);
        return true;
    });
}

}  // namespace veltrune
