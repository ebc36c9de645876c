/*
 * Works out when a gacha campaign's purchase counts end, and sets stored counts back to zero under
 * a new end.
 */
#include "server/player/campaigns.h"

#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

constexpr char kNeverReset[] = "2099-12-31 23:59:59";

}  // namespace

std::string CampaignCountEnds(const Row& campaign) {
    // Either sign is enough: a start in 1970 makes the count endless even if a real end date is
    // given.
    const bool ends = !campaign.Text("start_date").starts_with("1970") && campaign.Text("end_date") != kNoDate;
    // One second past the end: 23:59:59 becomes midnight of the next day.
    return ends ? DateText(campaign.Time("end_date") + 1) : kNeverReset;
}

void StartCampaignCounts(Player& player) {
    const MasterTable& campaigns = player.Master("gacha_campaign_master");
    for (const Row& count : player.Rows(kUserGachaCampaign)) {
        const Row* campaign = campaigns.Find("gacha_campaign_id", count.Int("campaign_id"));
        if (!campaign) continue;
        const std::string ends = CampaignCountEnds(*campaign);
        if (count.Time("update_date") <= DateTime::Parse(ends).ToUnixTime()) continue;
        player.Set(kUserGachaCampaign, {count.Int("campaign_id"), count.Int("gacha_id")},
                   {{"buy_cnt", 0}, {"update_date", ends}});
    }
}

}  // namespace veltrune::server
