/*
 * Turns the quest calls into calls on Quests, which holds the rules, and shapes the replies. For a
 * reward, the RewardGrant is made first, filled by Quests and read only afterwards, because the
 * reply is built from what it gathered.
 */
#include "server/player/quests.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

constexpr char kRewardSubject[] = "クエスト報酬";

// An absent key counts as off. Has is asked first, so Int is not called for a key that the request
// lacks.
bool IsSet(const Call& call, const std::string& key) { return call.Has(key) && call.Int(key) != 0; }

Json GetList(Call& call) {
    Player player(call);
    const Quests quests(player);
    // The daily flag wins: when it is set, the special flag is not looked at.
    return IsSet(call, "is_daily") ? quests.DailyList() : quests.List(IsSet(call, "is_special"));
}

Json SwapDaily(Call& call) {
    Player player(call);
    Quests quests(player);
    quests.SwapDaily(call.Int("id"));
    return quests.DailyList();
}

Json Receive(Call& call) {
    Player player(call);
    RewardGrant grant(player, kRewardSubject);
    Quests(player).Receive(call.Int("quest_id"), grant);
    Json reply;
    grant.WriteTo(reply, "items_excess");
    return reply;
}

Json ReceiveAll(Call& call) {
    Player player(call);
    RewardGrant grant(player, kRewardSubject);
    Quests(player).ReceiveAll(IsSet(call, "is_special"), grant);
    return {{"item_response", {{"reward_response", grant.Response()}}},
            {"item_format", grant.Format()},
            {"items_excess", grant.Overflow()}};
}

const Routes kRoutes{
    {"/quest/get_list.php", GetList},
    {"/quest/daily_quest_change.php", SwapDaily},
    {"/quest/recieve.php", Receive},
    {"/quest/all_recieve.php", ReceiveAll},
};

}  // namespace
}  // namespace veltrune::server
