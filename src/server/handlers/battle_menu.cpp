/*
 * Builds the home menu reply from one player's rows and lets the player confirm the startup
 * notice. The flags are worked out from the friend, present and quest tables, and the notice
 * fields all come from one unread notice. Login bonuses come last, since granting them also writes
 * into the reply.
 */
#include <algorithm>

#include "server/player/arrival.h"
#include "server/player/player_tables.h"
#include "server/player/quests.h"

namespace veltrune::server {
namespace {

int HasClearedQuest(const Quests& quests, bool isSpecial) {
    const Json entries = quests.List(isSpecial);
    return std::any_of(entries.begin(), entries.end(), [](const Json& entry) {
        return NumberAt(entry, "state") == static_cast<int>(QuestUserState::kClear);
    });
}

// Counts only applications still waiting for this player's answer; those the player sent carry
// another `apply_kind` and raise no flag.
int HasApplicant(const Player& player) {
    return std::ranges::any_of(player.Rows(kUserFriend), [](const Row& relation) {
        return relation.Int("accept_flg") == static_cast<int>(FriendAcceptFlg::kNo) &&
               relation.Int("apply_kind") == static_cast<int>(FriendApplyKind::kOpponent);
    });
}

int HasPresent(const Player& player) {
    // A present made exactly at this moment or earlier no longer counts, even if it was never
    // received.
    const int64_t oldest = player.call.now - SettingMax::kPresentDate * DateTime::kSecondsPerDay;
    return std::ranges::any_of(player.Rows(kUserPresent), [oldest](const Row& present) {
        return !present.Flag("is_received") && present.Time("make_date") > oldest;
    });
}

Json GetBattleMenu(Call& call) {
    Player player(call);
    const Quests quests(player);
    // Null when nothing is unread; `is_info` and `startup_id` are then 0 and `startup_info` is
    // left out.
    const Row* notice = UnreadNotice(player);
    Json reply = {{"is_friend", HasApplicant(player)},
                  {"is_info", notice ? 1 : 0},
                  {"is_present", HasPresent(player)},
                  {"startup_id", notice ? notice->Int("info_id") : 0},
                  {"is_quest", HasClearedQuest(quests, false)},
                  {"is_sp_quest", HasClearedQuest(quests, true)},
                  {"is_sp_open", quests.List(true).empty() ? 0 : 1},
                  {"daily_campaign", quests.DailyScale() > 1 ? quests.DailyScale() : 0}};
    if (notice) reply["startup_info"] = Json::array({notice->Columns()});
    GrantLoginBonuses(player, reply);
    return reply;
}

Json StartupConf(Call& call) {
    Player player(call);
    ConfirmNotice(player, call.Int("i_id"));
    return {};
}

const Routes kRoutes{{"/home/get_battle_menu.php", GetBattleMenu}, {"/webview/info/startup_conf.php", StartupConf}};

}  // namespace
}  // namespace veltrune::server
