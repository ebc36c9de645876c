/*
 * Hands out login rewards and tracks which start-up notices a player has yet to confirm. Daily and
 * campaign calendars share one stamping step, which stores the player's progress and names the
 * reward; granting happens afterwards, from the collected list. Skipping runs the same stamping
 * and drops the list, so a later grant on that game day finds those calendars already stamped.
 */
#include "server/player/arrival.h"

#include "engine/base/text.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

constexpr char kNotices[] = "startup_info_master";

const PlayerTable kReadNotice("read_notice", {"info_id"}, {{"info_id", 0}});

struct TodaysBonuses {
    std::vector<std::string> rewards;
    std::vector<std::string> campaignIds;
    bool hasDaily = false;
};

/// Moves the player on by a day, once a day. Gives that day's reward.
std::optional<std::string> Stamp(Player& player, const PlayerTable& table, const Row& calendar, bool startsOver) {
    const int64_t id = calendar.Int(table.keyColumns.front());
    const std::vector<std::string> rewards = Split(calendar.Text("reward"), ',');
    const Row progress = player.Get(table, id);
    const size_t received = progress.Int("login_cnt");
    // Game days are compared, not elapsed hours, so logins just before and just after the turn of
    // the day both earn. A count of 0 passes whatever login_date holds.
    if (received > 0 && GameDay(progress.Time("login_date")) >= GameDay(player.call.now)) return std::nullopt;
    if (received >= rewards.size() && !startsOver) return std::nullopt;

    // With 7 rewards and a count of 7, a calendar that starts over gives rewards[0] and stores 1;
    // a campaign has already returned above.
    const size_t today = received < rewards.size() ? received : 0;
    player.Set(table, id, {{"login_cnt", today + 1}, {"login_date", player.Now()}});
    if (received == 0) player.Set(table, id, {{"make_date", player.Now()}});
    return rewards[today];
}

TodaysBonuses StampCalendars(Player& player) {
    TodaysBonuses bonuses;
    for (const Row& campaign : player.Master("campaign_login_bonus_master").Rows()) {
        if (!campaign.IsOpen(player.call.now)) continue;
        if (const auto reward = Stamp(player, kUserCampaignLoginBonus, campaign, false)) {
            bonuses.rewards.push_back(*reward);
            bonuses.campaignIds.push_back(campaign.Text("campaign_id"));
        }
    }
    for (const Row& calendar : player.Master("login_bonus_master").Rows()) {
        if (!calendar.IsOpen(player.call.now)) continue;
        if (const auto reward = Stamp(player, kUserLoginBonus, calendar, true)) {
            bonuses.rewards.push_back(*reward);
            bonuses.hasDaily = true;
        }
        // Only the first open calendar is stamped, even when it has nothing left to give today.
        break;
    }
    return bonuses;
}

}  // namespace

void GrantLoginBonuses(Player& player, Json& reply) {
    const TodaysBonuses bonuses = StampCalendars(player);
    // Stays 0 when only campaigns gave something, though their rewards are still granted and sent
    // below.
    reply["is_login_bonus"] = bonuses.hasDaily ? 1 : 0;
    if (bonuses.rewards.empty()) return;

    RewardGrant grant(player, "ログインボーナス");
    grant.Give(Join(bonuses.rewards, ","));
    reply["reward_response"] = grant.Response();
    reply["user_login_bonus"] = player.Payload(kUserLoginBonus);
    reply["user_campaign_login"] = player.Payload(kUserCampaignLoginBonus);
    reply["campaign_login_bonus_ids"] = Join(bonuses.campaignIds, ":");
}

const Row* UnreadNotice(const Player& player) {
    for (const Row& notice : player.Master(kNotices).Rows()) {
        if (notice.IsOpen(player.call.now) && !player.Has(kReadNotice, notice.Int("info_id"))) return &notice;
    }
    return nullptr;
}

void ConfirmNotice(Player& player, int64_t infoId) {
    if (player.Master(kNotices).Find("info_id", infoId)) player.Set(kReadNotice, infoId);
}

void SkipArrival(Player& player) {
    StampCalendars(player);
    // Notices that are not open yet are confirmed too, so they will not appear later.
    for (const Row& notice : player.Master(kNotices).Rows()) ConfirmNotice(player, notice.Int("info_id"));
}

}  // namespace veltrune::server
