#pragma once

#include "server/local_server.h"
#include "server/master_data.h"

namespace veltrune {

/// Replaces the server's cards and decks by a few that stay put while the real set is balanced.
///
/// Cards 1 to 10 are bronze, sell for 10 and fill the only starter deck three times each. Card 11 is a rainbow that
/// sells for 1000, and card 12 a prize. Deck 102 has the code "SHOP1".
inline void UseSmallCardSet(server::LocalServer& localServer) {
    localServer.With([](server::Context& context) {
        auto& masters = context.Service<server::MasterData>();
        const Json defaults = Json::parse(R"({
            "card_id": 0, "contents_id": 0, "view_id": 0, "special_card": 0, "collabo_card": 0, "rare": 1, "name": "兵",
            "profile": "", "class": 1, "category": 0, "kind": 1, "possession": 1, "status_id": 0, "select_card_ids": "",
            "combo_status_id": 0, "highlight_flg": 0, "sell_point": 10, "create_point": 50, "pack_ids": "11",
            "comment": "", "cv": "", "summon_voice": "", "destruction_voice": ""})");
        Json cards = Json::array();
        for (int id = 1; id <= 10; ++id) cards.push_back({{"card_id", id}});
        cards.push_back({{"card_id", 11}, {"rare", 4}, {"sell_point", 1000}});
        cards.push_back({{"card_id", 12}, {"pack_ids", ""}, {"sell_point", 0}});
        masters.Replace("card_master", {{"defaults", defaults}, {"rows", cards}});

        masters.Replace("deck_master", Json::parse(R"({
            "defaults": {"deck_id": 0, "class": 1, "deck_code": "", "card_ids": "1:3,2:3,3:3,4:3,5:3,6:3,7:3,8:3,9:3,10:3"},
            "rows": [{"deck_id": 101}, {"deck_id": 102, "deck_code": "SHOP1", "card_ids": "11:3"}]})"));
        masters.Replace("auto_deck_master", Json::parse(R"({
            "defaults": {"deck_id": 101, "class": 1, "name": "はじまり"}, "rows": [{}]})"));
    });
}

}  // namespace veltrune
