/*
 * Answers two calls about a card pack, one for its odds as JSON and one for its contents as a web
 * page. Both find the pack's row by the id in the request, in the definition tables as of the
 * call's time. Rarities run from 1, so an index into the names or the weights is the rarity less
 * one.
 */
#include <algorithm>
#include <numeric>

#include "server/player/player.h"
#include "server/web_page.h"

namespace veltrune::server {
namespace {

constexpr const char* kRarityNames[] = {"ブロンズ", "シルバー", "ゴールド", "レインボー"};
// Taken from the names, so a name added there lengthens both loops below, and every weight column
// then needs one more entry.
constexpr int kRarities = std::size(kRarityNames);

const MasterTable& Table(const Call& call, const char* name) {
    return call.server.Service<MasterData>().Table(name, call.now);
}

/// The share of one rarity, from 1, in a column of weights.
std::string Percent(const Row& pack, const char* column, int rarity) {
    const std::vector<int64_t> weights = pack.Ids(column);
    // At least 1, so a column of zeros gives 0.0 and not a division by zero. Weights 700, 250, 45
    // and 5 add up to 1000, and rarity 3 reads 4.5.
    const int64_t total = std::max<int64_t>(1, std::reduce(weights.begin(), weights.end()));
    return fmt::format("{:.1f}", 100.0 * static_cast<double>(weights.at(rarity - 1)) / static_cast<double>(total));
}

Json Rates(Call& call) {
    const Row& pack = Table(call, "gacha_master").Get("gacha_id", call.Int("gacha_id"));
    Json reply = Json::object();
    for (int rarity = 1; rarity <= kRarities; ++rarity) {
        reply[std::to_string(rarity)] = {{"rate", Percent(pack, "rare_rate", rarity)},
                                         {"confirm_rate", Percent(pack, "rare_confirm_rate", rarity)}};
    }
    return reply;
}

Document BoxDetail(Call& call) {
    const Row& pack = Table(call, "gacha_master").Get("gacha_id", call.Int("id"));
    std::string body = fmt::format("<h1>{}</h1><p>1パックにカードが{}枚入っています。</p>", pack.Text("name"),
                                   pack.Int("lottery_cnt"));
    // Rarest first. A rarity without cards still gets its heading, over an empty list.
    for (int rarity = kRarities; rarity >= 1; --rarity) {
        body += fmt::format("<h2>{}</h2><ul>", kRarityNames[rarity - 1]);
        for (const Row& card : Table(call, "card_master").Rows()) {
            if (card.Int("rare") != rarity || std::ranges::count(card.Ids("pack_ids"), pack.Int("gacha_id")) == 0)
                continue;
            body += fmt::format("<li>{}{}</li>", card.Text("name"), card.Flag("special_card") ? "（SP）" : "");
        }
        body += "</ul>";
    }
    return WebPage(call.server, body);
}

const Routes kRoutes{{"/gacha/get_percentage_data.php", Rates}};
const Routes kPages{{"/webview/gacha/box_detail.php", BoxDetail}};

}  // namespace
}  // namespace veltrune::server
