
/*
 * Sells cards for ether and toggles the favorite mark. Both sale paths take the cards from the
 * player first, then hand the total and the changed rows to one payout, which builds the reply. A
 * card marked as favorite is never sold by either path.
 */
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

Row RequireOwned(const Player& player, int64_t cardId) {
    const std::optional<Row> owned = player.Find(kUserCard, cardId);
    Require(owned.has_value(), "the card is not owned");
    return *owned;
}

Json PayForSale(Player& player, int64_t ether, const Json& cards) {
    RewardGrant grant(player);
    grant.Give({RewardCategory::kCardPoint, ether});

    // A deck keeps naming the cards that were sold; it just cannot field them.
    Json reply = {
        {"user_card", cards}, {"user_data", player.Payload(kUserData)}, {"user_deck", player.Payload(kUserDeck)}};
    // Present only when the grant reports an overflow, so an ordinary sale has no `ether_over` at
    // all.
    if (!grant.Overflow().is_null()) reply["ether_over"] = grant.Overflow();
    return reply;
}

Json Sell(Call& call) {
    Player player(call);
    const int64_t cardId = call.Int("card_id");
    const Row owned = RequireOwned(player, cardId);
    const Row& card = player.Master("card_master").Get("card_id", cardId);
    Require(!owned.Flag("favorite") && !IsPrizeCard(card), "the card cannot be sold");

    if (owned.Int("num") > 1) {
        return PayForSale(player, card.Int("sell_point"), PayloadOf({player.Add(kUserCard, cardId, "num", -1)}));
    }
    // The last copy takes the row with it, so no row is left with a count of 0. There is then
    // nothing to list, and `user_card` is sent as false.
    player.Erase(kUserCard, cardId);
    return PayForSale(player, card.Int("sell_point"), false);
}

Json SellSurplus(Call& call) {
    Player player(call);
    int64_t ether = 0;
    std::vector<Row> changed;
    for (const Row& owned : player.Rows(kUserCard)) {
        // Only copies above the usable number go: with a limit of 3, a player holding 5 at a
        // `sell_point` of 50 loses 2 and gains 100. Cards at or under the limit are skipped.
        const int64_t surplus = owned.Int("num") - SettingMax::kUserCardUse;
        if (surplus <= 0 || owned.Flag("favorite")) continue;
        const Row& card = player.Master("card_master").Get("card_id", owned.Int("card_id"));
        if (card.Int("sell_point") == 0 || card.Flag("collabo_card") || card.Flag("special_card")) continue;

        ether += surplus * card.Int("sell_point");
        changed.push_back(player.Add(kUserCard, owned.Int("card_id"), "num", -surplus));
    }
    return PayForSale(player, ether, PayloadOf(changed));
}

Json ToggleFavorite(Call& call) {
    Player player(call);
    const int64_t cardId = call.Int("card_id");
    const bool isFavorite = RequireOwned(player, cardId).Flag("favorite");
    return {{"user_card", PayloadOf({player.Set(kUserCard, cardId, {{"favorite", !isFavorite}})})}};
}

const Routes kRoutes{
    {"/card/sell_conf.php", Sell},
    {"/card/all_sell_conf.php", SellSurplus},
    {"/card/favorite_conf.php", ToggleFavorite},
};

}  // namespace
}  // namespace veltrune::server
