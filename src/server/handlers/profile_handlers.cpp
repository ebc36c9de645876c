/*
 * Changes a player's leader skin and settings, and reads back the purchase history, the gift
 * history and the diamond balance. The two setting calls only collect their values and leave the
 * writing and the reply to ChangeSetting. The two history calls share ReadHistory, which splits
 * one table by its purchase flag.
 */
#include <algorithm>

#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

constexpr size_t kHistoryLength = 50;
/// A push service's token is some hundreds of characters. The token is kept with the player's settings, which
/// every login reads.
constexpr size_t kMostDeviceTokenLength = 4096;

Json SetSkin(Call& call) {
    Player player(call);
    const int64_t deckClass = call.Int("cls");
    const int64_t skinId = call.Int("skin_id");
    // Ownership and class are both checked before the write, since the row written is the one of
    // the class that the request names, not of the class that the skin belongs to.
    Require(player.Has(kUserLeaderSkin, skinId), "the skin is not owned");
    Require(player.Master("leader_skin_master").Get("skin_id", skinId).Int("class") == deckClass,
            "the skin is of another class");
    player.Set(kUserClass, deckClass, {{"skin_id", skinId}});
    return {{"user_class", player.Payload(kUserClass)}};
}

// Writes only the members present in the changes, and answers with the settings row that the write
// returns.
Json ChangeSetting(Call& call, const Json& changes) {
    return {{"user_setting", PayloadOf({Player(call).Set(kUserSetting, {}, changes)})}};
}

Json SetFlags(Call& call) {
    Json flags;
    for (const char* flag : {"push_notification_flg", "replay_publish_flg", "invite_online_flg", "invite_offline_flg",
                             "invite_inbattle_flg"}) {
        // Held to 0 or 1, as the value goes into the settings row as it is.
        flags[flag] = call.Int(flag, 0, 1);
    }
    return ChangeSetting(call, flags);
}

Json SetDeviceToken(Call& call) {
    return ChangeSetting(call, {{"device_token", call.Text("device_token", kMostDeviceTokenLength)}});
}

Json ReadHistory(Call& call, bool isPurchase) {
    std::vector<Row> rows = Player(call).Rows(kHistory);
    // The last rows of the table come first, so the limit below drops the earliest ones.
    std::ranges::reverse(rows);

    Json entities = Json::array();
    for (const Row& row : rows) {
        if (row.Flag("is_purchase") != isPurchase) continue;
        entities.push_back({{"subject", row.Text("subject")},
                            {"description", row.Text("description")},
                            {"created_on", ReplaceAll(row.Text("date"), "-", "/")}});
        // Counts the entries taken, not the rows read: rows of the other kind do not use up the
        // fifty.
        if (entities.size() == kHistoryLength) break;
    }
    return {{"entities", entities}};
}

/// This server takes no money, so every diamond is a gift.
Json ReadDiamondInfo(Call& call) {
    // The member holds JSON as text, an object dumped into a string, so a reader has to parse it a
    // second time.
    return {
        {"output", DumpJson({{"purchased_pt", 0}, {"given_pt", Player(call).Balance(RewardCategory::kRealPoint)}})}};
}

const Routes kRoutes{
    {"/class/set_skin_conf.php", SetSkin},
    {"/option/set_setting.php", SetFlags},
    {"/notification/set_devicetoken.php", SetDeviceToken, Access::kPlayerAnyDay},
    {"/user/read_purchased_history.php", [](Call& call) { return ReadHistory(call, true); }},
    {"/user/read_received_history.php", [](Call& call) { return ReadHistory(call, false); }},
    {"/user/read_diamond_info.php", ReadDiamondInfo},
};

}  // namespace
}  // namespace veltrune::server
