/*
 * Posts the requests that sell or mark cards and takes the replies into the local tables. Both
 * kinds of sale update `UserCard` first and then share `FinishSale`, which merges the account and
 * the decks before it passes the callback on. A sale's handler returns false as soon as a required
 * part fails, and the callback is then not made.
 */
#include "data/user/user_card.h"

#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_request.h"
#include "framework/game_hooks.h"

namespace veltrune {

namespace {

const TableRegistration<UserCard> kTables;

/// What follows the cards in the reply to either kind of sale.
bool FinishSale(const char* request, const Json& reply, const Action& callback) {
    if (!MergeRequired(request, reply, UserData::Instance())) return false;
    if (!MergeRequired(request, reply, UserDeck::Instance())) return false;

    if (HasMember(reply, "ether_over")) {
        Hooks().openItemsExcess(reply["ether_over"], callback, false);
    } else {
        Call(callback);
    }
    return true;
}

}  // namespace

void UserCardValue::SellConfRequest(SellConfRequestCallback callback) const {
    // The id is copied into the handler, which doesn't touch `this`, because the reply can delete
    // this very row.
    HttpManager::Instance().PostWithLoading(
        "/card/sell_conf.php", {{"card_id", _cardId}}, [cardId = _cardId, callback](const Json& reply) {
            UserCard& cards = UserCard::Instance();
            const Json* payload = RequiredPayload("SellConfRequest", reply, cards);
            if (!payload) return false;

            // A payload of `false` removes the row; anything else is stored as the row's new
            // contents.
            if (*payload == Json(false)) {
                cards.DelValue(cardId);
            } else {
                cards.SetValue(*payload);
            }
            return FinishSale("SellConfRequest", reply, [cardId, callback] { Call(callback, cardId); });
        });
}

void UserCardValue::FavoriteConfRequest(FavoriteConfRequestCallback callback) const {
    PostAndMerge<UserCard>("FavoriteConfRequest", "/card/favorite_conf.php", {{"card_id", _cardId}}, callback);
}

uint32_t UserCard::GetCardNum(uint32_t cardId) const {
    const RowPtr row = TryGetValue(cardId);
    return row ? row->_num : 0;
}

void UserCard::AllSellConfRequest(AllSellConfRequestCallback callback) const {
    HttpManager::Instance().PostWithLoading("/card/all_sell_conf.php", Json::object(), [callback](const Json& reply) {
        return MergeRequired("AllSellConfRequest", reply, Instance()) &&
               FinishSale("AllSellConfRequest", reply, callback);
    });
}

}  // namespace veltrune
