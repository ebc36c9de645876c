/*
 * Sells sleeves, mats, leader skins and prebuilt decks. Each purchase takes the same path:
 * ItemOnSale finds the item, Pay charges for it, Delivery hands the goods over, and the reply is
 * built from the tables and the log that Delivery kept. What the player owns has to be looked at
 * before the delivery, because it sets the price and the delivery changes it.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

using enum RewardCategory;

const Row& ItemOnSale(const Player& player, const std::string& shop) {
    const Row& item = player.Master(shop).Get("item_id", player.call.Int("item_id"));
    // A player whose state is 1 may buy items outside their sale period.
    const bool isDebugUser = player.Get(kUserData).Int("state") == 1;
    Require(isDebugUser || item.IsOpen(player.call.now), "not on sale");
    return item;
}

/// Charges the price of the requested kind, less the share of `owned` out of `count` pieces. Gives the new balance.
std::string Pay(Player& player, const Row& item, const Row& prices, int64_t owned = 0, int64_t count = 1) {
    const auto kind = static_cast<DeckBuyKind>(player.call.Int("kind"));
    if (kind == DeckBuyKind::kFree) {
        // The kind of payment is the client's choice, so a free purchase is accepted only when
        // both prices are zero. It is neither charged nor recorded.
        Require(prices.Int("real_money") == 0 && prices.Int("game_money") == 0, "the item is not free");
        return "0";
    }
    const bool isDiamonds = kind == DeckBuyKind::kReal;
    Require(isDiamonds || kind == DeckBuyKind::kGame, "unknown kind of payment");
    const int64_t listPrice = prices.Int(isDiamonds ? "real_money" : "game_money");
    Require(listPrice > 0, "not sold for that currency");
    // The division rounds down and the remainder stays in the price. A set of 3 at 1000 costs 667
    // with one piece owned and 334 with two. As long as fewer pieces are owned than the set has,
    // the price stays above zero.
    const int64_t price = listPrice - owned * (listPrice / count);
    const int64_t left = player.Spend(isDiamonds ? kRealPoint : kGameMoney, price);
    // The price comes from the prices row but the name from the item, since a deck's first
    // purchase may be priced by another row.
    RecordPurchase(player, fmt::format("{}×{}", isDiamonds ? "ダイヤ" : "クレジット", price), item.Text("name"));
    return std::to_string(left);
}

std::string PayForMissing(Player& player, const Row& item, const PlayerTable& table, const std::vector<int64_t>& ids) {
    const int64_t owned = std::ranges::count_if(ids, [&](int64_t id) { return player.Has(table, id); });
    // Also refuses an item that lists no pieces, so Pay does not divide by a count of zero.
    Require(owned < std::ssize(ids), "already owned");
    return Pay(player, item, item, owned, std::ssize(ids));
}

/// Hands goods over, and logs them by kind and id.
class Delivery {
public:
    explicit Delivery(Player& player) : _player(player), _grant(player) {}

    void GiveCosmetics(const char* key, RewardCategory category, const PlayerTable& table,
                       const std::vector<int64_t>& ids) {
        for (const int64_t id : ids) {
            // Pieces already owned are skipped, in step with PayForMissing, which took their share
            // off the price.
            if (!_player.Has(table, id)) Give(key, table, {category, id, 1});
        }
    }

    /// "id:count" pairs joined by ",".
    void GiveCards(const std::string& pairs) {
        for (const std::string& pair : Split(pairs, ',')) {
            const std::vector<std::string> parts = Split(pair, ':');
            // "101:3,102:1" gives three of card 101 and one of card 102. A piece without exactly
            // two parts, such as an empty text, is passed over.
            if (parts.size() == 2) Give("card", kUserCard, {kCard, Parse<int64_t>(parts[0]), Parse<int64_t>(parts[1])});
        }
    }

    Json Data() const {
        Json data = Json::object();
        // Reads the tables when it is called, so it belongs after the last delivery. Only tables
        // that something was given into appear.
        for (const auto& [key, table] : _tables) data[key] = _player.Payload(*table);
        return data;
    }
    const Json& Log() const { return _log; }
    const Json& Overflow() const { return _grant.Overflow(); }

private:
    void Give(const char* key, const PlayerTable& table, const Reward& reward) {
        _grant.Give(reward);
        // Keeps a pointer, so the table must outlive the delivery.
        _tables[key] = &table;
        Json& count = _log[key][std::to_string(reward.value1)];
        // Adds up repeats: card 101 given as 3 and later as 2 is logged as 5. An id's first entry
        // starts out null and counts as zero.
        count = (count.is_null() ? 0 : count.get<int64_t>()) + reward.value2;
    }

    Player& _player;
    RewardGrant _grant;
    std::map<std::string, const PlayerTable*> _tables;
    Json _log = Json::object();
};

// The key builds the names of both the shop table and the item's column: "mat" leads to
// "mat_shop_master" and "mat_ids".
Json BuyCosmetics(Call& call, const std::string& key, RewardCategory category, const PlayerTable& table) {
    Player player(call);
    const Row& item = ItemOnSale(player, key + "_shop_master");
    const std::vector<int64_t> ids = item.Ids(key + "_ids");
    const std::string left = PayForMissing(player, item, table, ids);
    Delivery delivery(player);
    delivery.GiveCosmetics(key.c_str(), category, table, ids);
    // The log has an entry under the key because PayForMissing lets only a purchase with a missing
    // piece through.
    return {{"buy_data", player.Payload(table)}, {"buy_log", delivery.Log().at(key)}, {"after_money", left}};
}

Json BuySleeve(Call& call) { return BuyCosmetics(call, "sleeve", kSleeve, kUserSleeve); }
Json BuyMat(Call& call) { return BuyCosmetics(call, "mat", kMat, kUserMat); }

Json BuyLeaderSkin(Call& call) {
    Player player(call);
    const Row& item = ItemOnSale(player, "leader_skin_shop_master");
    std::vector<int64_t> skinIds;
    // A member that is already owned is neither paid for nor brings its gifts again.
    std::vector<const Row*> givers;
    // For a set, the members that bring gifts are picked here, before the skins are delivered;
    // afterwards every member would look owned.
    for (const int64_t memberId : item.Ids("set_item_ids")) {
        const Row& member = player.Master("leader_skin_shop_master").Get("item_id", memberId);
        skinIds.push_back(member.Int("skin_id"));
        if (!player.Has(kUserLeaderSkin, skinIds.back())) givers.push_back(&member);
    }
    // An item without members is a single skin and sells its own.
    if (skinIds.empty()) skinIds.push_back(item.Int("skin_id"));
    // The bought item's own cards and sleeves come with every purchase, beside those of the
    // missing members.
    givers.push_back(&item);

    const std::string left = PayForMissing(player, item, kUserLeaderSkin, skinIds);
    Delivery delivery(player);
    delivery.GiveCosmetics("skin", kSkin, kUserLeaderSkin, skinIds);
    for (const Row* giver : givers) {
        delivery.GiveCards(giver->Text("card_ids"));
        delivery.GiveCosmetics("sleeve", kSleeve, kUserSleeve, giver->Ids("sleeve_ids"));
    }
    return {{"buy_data", delivery.Data()}, {"buy_log", delivery.Log()}, {"after_money", left}};
}

Json BuyDeck(Call& call) {
    Player player(call);
    const Row& item = ItemOnSale(player, "deck_shop_master");
    const int64_t itemId = item.Int("item_id");
    const int64_t count = player.Get(kUserDeckShop, itemId).Int("count");
    // A limit of 0 means none. With a limit of 3, a count of 2 still allows one more purchase.
    Require(item.Int("limited") == 0 || count < item.Int("limited"), "sold out");
    // Only the first purchase looks for an introductory price; when there is no such row, the
    // item's own prices apply.
    const Row* initial =
        count == 0 ? player.Master("initial_price_master").Find("price_id", item.Int("price_id")) : nullptr;
    // No owned pieces are passed, so a deck costs its full price even when the player already has
    // its sleeves or mats.
    const std::string left = Pay(player, item, initial ? *initial : item);
    player.Set(kUserDeckShop, itemId, {{"count", count + 1}, {"make_date", player.Now()}});

    Delivery delivery(player);
    delivery.GiveCards(player.Master("deck_master").Get("deck_id", item.Int("deck_id")).Text("card_ids"));
    delivery.GiveCosmetics("sleeve", kSleeve, kUserSleeve, item.Ids("sleeve_ids"));
    delivery.GiveCosmetics("mat", kMat, kUserMat, item.Ids("mat_ids"));
    Json reply{{"buy_data", delivery.Data()}, {"after_money", left}};
    // Added by hand, because the purchase count was written directly and not through the delivery.
    reply["buy_data"]["deck_shop"] = player.Payload(kUserDeckShop);
    if (!delivery.Overflow().is_null()) reply["reward_over"] = delivery.Overflow();
    return reply;
}

const Routes kRoutes{{"/shop/sleeve/conf.php", BuySleeve},
                     {"/shop/mat/conf.php", BuyMat},
                     {"/shop/leader_skin/conf.php", BuyLeaderSkin},
                     {"/shop/deck/conf.php", BuyDeck}};

}  // namespace
}  // namespace veltrune::server
