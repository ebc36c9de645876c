/*
 * Works out which of a deck's listed cards can be shown or dealt, lists the decks, and sends the
 * requests that create, rename or dress one. Requests leave the local rows alone: the new state
 * comes back in the reply's "user_deck" member and is merged into the UserDeck singleton before
 * the caller's callback runs, so a callback can read the table. Card checks combine two tables,
 * CardMaster for whether a card exists and UserCard for how many copies are owned, and both must
 * be filled before the results mean anything.
 */
#include "data/user/user_deck.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "data/master/card_master.h"
#include "data/master/deck_master.h"
#include "data/user/user_card.h"
#include "engine/base/log.h"
#include "net/http_manager.h"

namespace veltrune {

namespace {

const TableRegistration<UserDeck> kTables;

/// A card that a newer game removed may still be owned, and listed in a deck.
bool IsKnownCard(uint32_t id) { return id == 0 || CardMaster::Instance().TryGetValue(id) != nullptr; }

// The merge has to come first, because the lookup by deck_no can only find the new deck once its
// row is in the table. A deck_no of 0 gives a fresh empty row that is not part of the table.
UserDeck::RowPtr MergeCreatedDeck(const Json& reply) {
    UserDeck& decks = UserDeck::Instance();
    decks.SetValue(reply.at("user_deck"));
    const auto deckNo = NumberAt<uint32_t>(reply, "deck_no");
    return deckNo == 0 ? std::make_shared<UserDeckValue>() : decks.GetValueFromPrimaryKey(deckNo);
}

// A reply without "user_deck" returns false before the callback runs, so the callback is a sign
// that the table has been updated.
void PostCosmetic(const std::string& path, const Json& parameters, Action callback) {
    HttpManager::Instance().PostWithLoading(path, parameters, [callback](const Json& reply) {
        if (!reply.contains("user_deck")) return false;
        UserDeck::Instance().SetValue(reply["user_deck"]);
        Call(callback);
        Log::Info("デッキを正常に保存しました");
        return true;
    });
}

}  // namespace

// Runs as the initializer of _ids: the RowFields base is ready by then, but the members declared
// after _ids are not, so only Column may be used here. Column names count from 1, so index 0 reads
// "id1" and index 39 reads "id40".
UserDeckValueBase::CardSlots UserDeckValueBase::CardColumns() const {
    CardSlots ids;
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = Column(fmt::format("id{}", i + 1).c_str());
    return ids;
}

UserDeckValue::UserDeckValue(const AutoDeckMasterValue& autoDeck) {
    _class = static_cast<uint32_t>(autoDeck._class);
    _name = autoDeck._name;
}

// Slots keep their positions: 101, 999, 103 becomes 101, 0, 103 when the master data lacks 999.
std::vector<uint32_t> UserDeckValue::GetKnownCardIds() const {
    std::vector<uint32_t> ids = GetCardIds();
    std::ranges::replace_if(ids, std::not_fn(IsKnownCard), 0U);
    return ids;
}

// IsKnownCard accepts 0, so empty slots are not counted as lost.
int UserDeckValue::LostCardCount() const {
    return static_cast<int>(std::ranges::count_if(_ids, std::not_fn(IsKnownCard)));
}

std::vector<uint32_t> UserDeckValue::GetBattleCardIds() const {
    std::vector<uint32_t> ids;
    std::unordered_map<uint32_t, uint32_t> copies;
    for (const uint32_t id : _ids) {
        // The count rises before the test, so with two copies owned and three listed, the tests
        // are 1 <= 2, 2 <= 2 and 3 <= 2, and the third slot is dropped. IsKnownCard lets 0
        // through, so it is the owned count that has to keep empty slots out.
        if (++copies[id] <= UserCard::Instance().GetCardNum(id) && IsKnownCard(id)) ids.push_back(id);
    }
    return ids;
}

// Tests the cards that can be dealt, not the listed ones, so a fully listed deck can still fail
// for want of owned copies.
bool UserDeckValue::IsUseBattle() const { return std::ssize(GetBattleCardIds()) == SettingMax::kBattleDeckCard; }

void UserDeckValue::CreateDeckCodeRequest(std::function<void(std::string)> callback) const {
    HttpManager::Instance().PostWithLoading("/deck/create_code.php", {{"deck_no", _uId}},
                                            [callback](const Json& reply) {
                                                Call(callback, TextOf(reply.at("code")));
                                                return true;
                                            });
}

void UserDeckValue::UpdateDeckNameRequest(const std::string& name, Action callback) const {
    HttpManager::Instance().PostWithLoading("/deck/deck_name_conf.php", {{"deck_no", _uId}, {"name", name}},
                                            [callback](const Json& reply) {
                                                // Unlike PostCosmetic, this accepts a reply without
                                                // "user_deck": the table stays as it was and the
                                                // callback still runs.
                                                if (reply.contains("user_deck"))
                                                    UserDeck::Instance().SetValue(reply["user_deck"]);
                                                Call(callback);
                                                return true;
                                            });
}

void UserDeckValue::UpdateSleeveRequest(uint32_t sleeveId, Action callback) const {
    PostCosmetic("/deck/sleeve_conf.php", {{"deck_no", _uId}, {"sleeve_id", sleeveId}}, callback);
}

void UserDeckValue::UpdateMatRequest(uint32_t matId, Action callback) const {
    PostCosmetic("/deck/mat_conf.php", {{"deck_no", _uId}, {"mat_id", matId}}, callback);
}

UserDeck::RowList UserDeck::GetSortIdAsk() const {
    RowList rows;
    for (const auto& [deckNo, row] : _value) rows.push_back(row->Clone());
    // The pair puts false before true, so rows with a place come first: sort ids 2, 0, 1 become 1,
    // 2, 0. Being stable, the sort leaves rows with equal keys in table order.
    std::ranges::stable_sort(rows, {}, [](const RowPtr& row) { return std::pair(row->_sortId == 0, row->_sortId); });
    return rows;
}

UserDeck::RowList UserDeck::GetCreatedList(bool sortFlg) const {
    RowList rows = sortFlg ? GetSortIdAsk() : GetValueToList();
    std::erase_if(rows, [](const RowPtr& row) { return row->IsEmpty(); });
    return rows;
}

// Passing false avoids cloning and sorting rows that are only counted.
uint32_t UserDeck::GetDeckNumber() const { return static_cast<uint32_t>(GetCreatedList(false).size()); }

void UserDeck::CreateFromDeckCodeRequest(const std::string& deckCode, DeckCallback successCallback,
                                         Action emptyCallback, Action timeLimitCallback) const {
    // The callbacks are captured by value because the reply may arrive after this function has
    // returned.
    HttpManager::Instance().PostWithLoading("/deck/create_from_code.php", {{"code", deckCode}}, [=](const Json& reply) {
        const bool isUnknown = NumberAt(reply, "empty") != 0;
        const bool isExpired = NumberAt(reply, "time_limit") != 0;
        // Exactly one callback is called, and "empty" wins if both flags are set. Neither failure
        // merges anything.
        if (isUnknown) {
            Call(emptyCallback);
        } else if (isExpired) {
            Call(timeLimitCallback);
        } else {
            Call(successCallback, MergeCreatedDeck(reply));
        }
        return true;
    });
}

// The reply goes through MergeCreatedDeck, so here too the callback can receive an empty row
// numbered 0.
void UserDeck::CreateAutoRequest(CardClass deckClass, DeckCallback callback) const {
    HttpManager::Instance().PostWithLoading("/deck/create_auto.php", {{"class", deckClass}},
                                            [callback](const Json& reply) {
                                                Call(callback, MergeCreatedDeck(reply));
                                                return true;
                                            });
}

}  // namespace veltrune
