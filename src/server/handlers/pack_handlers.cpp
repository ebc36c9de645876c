/*
 * Sells and opens card packs, and crafts single cards. A purchase fixes its pack, currency and
 * campaign first, then checks dates and campaign limits, takes payment, and only then draws cards
 * and grants them. One draw object serves all packs of a purchase, and the count of packs without
 * a rainbow runs from one pack to the next before it is saved. Each step adds its part to a shared
 * reply.
 */
#include <algorithm>
#include <array>
#include <numeric>

#include "server/dice.h"
#include "server/player/campaigns.h"
#include "server/player/player_tables.h"
#include "server/player/quests.h"
#include "server/player/rewards.h"

namespace veltrune::server {
namespace {

constexpr int kMostPacksAtOnce = 10;
// The highest rarity number doubles as the number of shelves: rarities start at 1, shelves at 0,
// so a rainbow lies on shelf `kRarities - 1`.
constexpr size_t kRarities = static_cast<size_t>(CardRare::kR);

/// Draws the cards of one kind of pack.
class PackDraw {
public:
    PackDraw(Player& player, const Row& pack) : _pack(pack), _dice(player.call.server.Service<Dice>()) {
        for (const Row& card : player.Master("card_master").Rows()) {
            if (std::ranges::count(card.Ids("pack_ids"), pack.Int("gacha_id")) == 0) continue;
            // `at` throws for a rarity outside the shelves instead of writing past them.
            Shelf& shelf = _shelves.at(card.Int("rare") - 1);
            (card.Flag("special_card") ? shelf.special : shelf.ordinary).push_back(&card);
        }
    }

    /// `dryPacks` counts the packs opened since the last rainbow.
    std::vector<const Row*> Open(int64_t& dryPacks) {
        // Every card but the last uses the ordinary rates. The last place is kept back, as its
        // odds differ and it may have to keep the rainbow promise.
        std::vector<const Row*> cards;
        while (std::ssize(cards) < _pack.Int("lottery_cnt") - 1) cards.push_back(Draw(RollRarity("rare_rate")));

        const auto hasRainbow = [&] {
            return std::ranges::any_of(cards, [](const Row* card) { return card->Int("rare") == kRarities; });
        };
        const int64_t promise = _pack.Int("highest_rare_cnt");
        // With a promise of 10, nine dry packs make the tenth owed, unless its earlier cards
        // already hold a rainbow. A promise of 0 turns this off.
        const bool isOwed = promise != 0 && dryPacks + 1 >= promise && !hasRainbow();
        cards.push_back(Draw(isOwed ? kRarities - 1 : RollRarity("rare_confirm_rate")));
        // `hasRainbow` looks at the cards again, now with the last one. An owed pack resets the
        // count even if `Draw` had to fall back to a lower rarity.
        dryPacks = isOwed || hasRainbow() ? 0 : dryPacks + 1;
        return cards;
    }

private:
    struct Shelf {
        std::vector<const Row*> ordinary, special;
    };

    size_t RollRarity(const char* rateColumn) {
        const std::vector<int64_t> rates = _pack.Ids(rateColumn);
        // The rates are weights and need not add up to 100. With 70, 20 and 10, a roll of 95
        // becomes 25, then 5, and stops at shelf 2. A rate of 0 is passed over.
        int64_t roll = _dice.Roll(std::reduce(rates.begin(), rates.end()));
        size_t shelf = 0;
        while (roll >= rates.at(shelf)) roll -= rates[shelf++];
        return shelf;
    }

    /// A rarity that the pack lacks gives way to the next lower one.
    const Row* Draw(size_t rarity) {
        for (size_t step = 0; step < kRarities; ++step) {
            // Adding `kRarities` keeps the unsigned sum from going below zero. Past the lowest
            // shelf the search wraps to the top: with four shelves, a start at 1 tries 1, 0, 3, 2.
            const Shelf& shelf = _shelves[(rarity + kRarities - step) % kRarities];
            // An empty ordinary shelf needs no roll. If the special one is empty too, the loop
            // moves on to the next rarity.
            const bool wantsSpecial = shelf.ordinary.empty() || _dice.Roll(100) < _pack.Int("special_rate");
            const auto& cards = wantsSpecial && !shelf.special.empty() ? shelf.special : shelf.ordinary;
            if (!cards.empty()) return _dice.Pick(cards);
        }
        throw Refusal("the pack holds no cards");
    }

    const Row& _pack;
    Dice& _dice;
    std::array<Shelf, kRarities> _shelves;
};

/// One request to buy packs.
class Purchase {
public:
    // The members are set in the order of their declarations, and `_pack` needs both `_player` and
    // `_packId`, so that order must stay.
    explicit Purchase(Call& call)
        : _player(call),
          _packId(call.Int("gacha_id")),
          _pack(_player.Master("gacha_master").Get("gacha_id", _packId)),
          _kind(static_cast<CardBoxBuyKind>(call.Int("kind", 1, 3))) {
        const int64_t campaignId = call.Int("campaign_id");
        if (campaignId != 0 && _kind != CardBoxBuyKind::kTicket) {
            _campaign = &_player.Master("gacha_campaign_master").Get("gacha_campaign_id", campaignId);
        }
        // A campaign's own limit replaces the usual one, and may be above or below it. Tickets
        // ignore the campaign, so they keep the usual limit.
        _count = call.Int("buy_num", 1, _campaign ? _campaign->Int("buy_limit") : kMostPacksAtOnce);
    }

    Json Run() {
        // The order matters: `TakeFromCampaign` records the count when it succeeds, so a closed
        // pack must be turned away before it runs.
        if (!IsOpen(_pack) || (_campaign && !TakeFromCampaign())) return {{"limit_over", 1}};
        _kind == CardBoxBuyKind::kTicket ? PayTickets() : PayMoney();
        OpenPacks();
        Quests(_player).Record(QuestCategory::kPacks, _count);
        return _reply;
    }

private:
    // A player in the debug state finds packs and bonuses open on any date. The campaign period is
    // tested on the row itself and makes no such exception.
    bool IsOpen(const Row& row, const char* start = "start_date", const char* end = "end_date") const {
        return row.IsOpen(_player.call.now, start, end) ||
               _player.Get(kUserData).Int("state") == static_cast<int>(UserState::kDebug);
    }

    /// False when the campaign is over or used up.
    bool TakeFromCampaign() {
        Require(std::ranges::count(Split(_campaign->Text("gacha_ids"), ','), std::to_string(_packId)) > 0,
                "the campaign is for other packs");
        const RowKey key(_campaign->Int("gacha_campaign_id"), _packId);
        // A start date in 1970 marks a campaign without a period; only its count limits it.
        const bool hasPeriod = !_campaign->Text("start_date").starts_with("1970");
        const std::string resets = CampaignCountEnds(*_campaign);
        // A sale renewed for another period counts afresh.
        const Row before = _player.Get(kUserGachaCampaign, key);
        // With a limit of 5 and 4 bought, one more passes and two are refused. If the stored
        // `update_date` differs from `resets`, the 4 are forgotten and the count starts from 0.
        const int64_t bought = (before.Text("update_date") == resets ? before.Int("buy_cnt") : 0) + _count;
        if ((hasPeriod && !_campaign->IsOpen(_player.call.now)) || bought > _campaign->Int("buy_limit")) return false;

        const Row row = _player.Set(kUserGachaCampaign, key, {{"buy_cnt", bought}, {"update_date", resets}});
        _reply["user_gacha_campaign"] = PayloadOf({row});
        return true;
    }

    void PayTickets() {
        const int64_t ticket = _pack.Int("ticket");
        const int64_t left = _player.Get(kUserItem, ticket).Int("num") - _count;
        Require(left >= 0, "too few tickets");
        // Each pack costs one ticket. A stack used up loses its row, and the reply then carries
        // false in place of the item.
        if (left == 0) _player.Erase(kUserItem, ticket);
        _reply["user_item"] = left == 0 ? Json(false) : PayloadOf({_player.Set(kUserItem, ticket, {{"num", left}})});
        _reply["money"] = 0;
    }

    void PayMoney() {
        const bool isDiamonds = _kind == CardBoxBuyKind::kReal;
        int64_t price = _pack.Int(isDiamonds ? "real_money" : "game_money");
        // Tests the list price, before any campaign price, so a campaign cannot open a currency
        // that the pack is not sold for.
        Require(price > 0, "the pack is not sold for that currency");
        if (_campaign) {
            const bool isHalf = _campaign->Int("kind") == static_cast<int>(GachaCampaignKind::kPriceHalf);
            // Halved for each pack and rounded down: three packs at 75 cost 3 × 37 = 111, not 112.
            price = isHalf ? price / 2 : _campaign->Int("price");
        }
        _reply["money"] =
            _player.Spend(isDiamonds ? RewardCategory::kRealPoint : RewardCategory::kGameMoney, price * _count);
        RecordPurchase(_player, fmt::format("{}×{}", isDiamonds ? "ダイヤ" : "クレジット", price * _count),
                       fmt::format("{}×{}", _pack.Text("name"), _count));
    }

    // The first running entry for the pack wins; null means that no bonus runs.
    const Row* RunningBonus() const {
        for (const Row& bonus : _player.Master("gacha_benefits_schedule_master").Rows()) {
            if (bonus.Int("gacha_id") == _packId && IsOpen(bonus, "began_on", "ended_on")) return &bonus;
        }
        return nullptr;
    }

    void OpenPacks() {
        const Row record = _player.Get(kUserGacha, _packId);
        const Row* bonus = RunningBonus();
        // `Open` updates this in place for each pack, so a promise can fall due in the middle of a
        // purchase. It is written back once, after the last pack.
        int64_t dryPacks = record.Int("probability_cnt");
        PackDraw draw(_player, _pack);
        RewardGrant grant(_player);
        Json newIds = Json::object();
        Json benefits = {{"cardIds", Json::array()}, {"sources", Json::array()}};

        for (int64_t i = 0; i < _count; ++i) {
            Json box = Json::object();
            for (const Row* card : draw.Open(dryPacks)) {
                const int64_t cardId = card->Int("card_id");
                const std::string place = std::to_string(box.size());
                box[place] = card->Text("card_id");
                // Must be asked before the grant below, which gives the player the card and would
                // make it look owned already.
                if (!_player.Has(kUserCard, cardId)) newIds[card->Text("card_id")] = card->Text("card_id");
                grant.Give({RewardCategory::kCard, cardId, 1});
                // The bonus is given once for each card of at least `bonus_rare`, so one pack can
                // earn it several times.
                if (!bonus || card->Int("rare") < bonus->Int("bonus_rare")) continue;
                grant.Give(bonus->Text("reward"));
                benefits["cardIds"].push_back(cardId);
                benefits["sources"].push_back(bonus->Text("reward"));
            }
            _reply["card_ids"].push_back(box);
        }

        const Json counts = {{"total_cnt", record.Int("total_cnt") + _count}, {"probability_cnt", dryPacks}};
        _reply["user_gacha"] = PayloadOf({_player.Set(kUserGacha, _packId, counts)});
        _reply["user_card"] = grant.Response()["user_card"];
        _reply["new_card_ids"] = newIds;
        // The benefits travel as a string of JSON inside the reply, not as a nested object.
        _reply["benefits"] = DumpJson(benefits);
        grant.WriteTo(_reply, "reward_over");
    }

    Player _player;
    const int64_t _packId;
    const Row& _pack;
    const CardBoxBuyKind _kind;
    const Row* _campaign = nullptr;
    int64_t _count = 0;
    Json _reply;
};

Json Buy(Call& call) { return Purchase(call).Run(); }

Json Craft(Call& call) {
    Player player(call);
    const int64_t cardId = call.Int("card_id");
    const Row& card = player.Master("card_master").Get("card_id", cardId);
    Require(!card.Flag("special_card") && !card.Flag("collabo_card") && !IsPrizeCard(card),
            "the card cannot be crafted");
    // Crafting only fills up to the usable number of copies, and this is settled before any points
    // are spent.
    Require(player.Get(kUserCard, cardId).Int("num") < SettingMax::kUserCardUse, "enough copies are owned");

    player.Spend(RewardCategory::kCardPoint, card.Int("create_point"));
    RewardGrant(player).Give({RewardCategory::kCard, cardId, 1});
    Quests(player).Record(QuestCategory::kCrafts, 1);
    return {{"user_card", player.Payload(kUserCard, cardId)}, {"user_data", player.Payload(kUserData)}};
}

const Routes kRoutes{
    {"/gacha/conf.php", Buy},
    {"/card/create_conf.php", Craft},
};

}  // namespace
}  // namespace veltrune::server
