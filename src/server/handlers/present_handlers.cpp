/*
 * Lists a player's presents and hands them over. Both ways of receiving, all at once or one by id,
 * go through Receive, which decides what may still be taken, gives it through one RewardGrant and
 * marks the row.
 */
#include <algorithm>

#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

constexpr size_t kPageLength = 100;

Json GetList(Call& call) {
    const bool isHistory = call.Int("is_history", 0, 1) != 0;
    std::vector<Row> presents = Player(call).Rows(kUserPresent);
    // Keeps the received presents for the history and the waiting ones otherwise. This comes
    // before the cut to a page, so that a page is filled with rows of the wanted kind only.
    std::erase_if(presents, [&](const Row& present) { return present.Flag("is_received") != isHistory; });
    std::ranges::reverse(presents);
    if (presents.size() > kPageLength) presents.erase(presents.begin() + kPageLength, presents.end());
    return PayloadOf(presents);
}

/// Takes those of the presents that are still waiting and have not expired.
Json Receive(Player& player, const std::vector<Row>& presents) {
    RewardGrant grant(player, "プレゼント");
    for (const Row& present : presents) {
        // The present can be taken up to the second before the deadline; at the deadline itself it
        // is passed over without an error.
        const int64_t deadline = present.Time("make_date") + SettingMax::kPresentDate * DateTime::kSecondsPerDay;
        if (present.Flag("is_received") || player.call.now >= deadline) continue;

        grant.Give(
            {static_cast<RewardCategory>(present.Int("category")), present.Int("value1"), present.Int("value2")});
        // The mark is what keeps a second call from giving the same present again.
        player.Set(kUserPresent, present.Int("u_id"), {{"is_received", true}});
    }
    Json reply = {{"format", grant.Format()}};
    grant.WriteTo(reply, "items_excess");
    return reply;
}

Json GetAll(Call& call) {
    Player player(call);
    return Receive(player, player.Rows(kUserPresent));
}

Json GetUnique(Call& call) {
    Player player(call);
    const std::optional<Row> present = player.Find(kUserPresent, call.Int("u_id"));
    Require(present.has_value(), "no such present");
    // A present that was already received or has expired is no error here: the reply is that of a
    // grant with nothing in it.
    return Receive(player, {*present});
}

const Routes kRoutes{
    {"/present/get_list.php", GetList},
    {"/present/get_all.php", GetAll},
    {"/present/get_unique.php", GetUnique},
};

}  // namespace
}  // namespace veltrune::server
