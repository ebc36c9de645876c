/*
 * Turns lists of card ids into the card columns of a deck row and back, and keeps a player's decks
 * in slots. A slot is a stored row that is free while its "class" is 0, so making a deck fills an
 * existing row. CreateDeckFromMaster expands a template through MasterDeckCards and hands it to
 * CreateDeck.
 */
#include "server/player/decks.h"

#include <algorithm>
#include <map>

#include "server/player/player_tables.h"

namespace veltrune::server {

namespace {

// Index 0 gives "id1" and index 39 gives "id40".
std::string SlotColumn(int index) { return fmt::format("id{}", index + 1); }

/// What the deck editor shows for a deck that was given no name, so that the deck is listed as the player saw it.
std::string DefaultDeckName(const Player& player, int64_t deckClass) {
    const Row* row = player.Master("class_master").Find("class", deckClass);
    return row ? row->Text("name") + "デッキ" : "新しいデッキ";
}

}  // namespace

std::vector<int64_t> MasterDeckCards(const Row& deck) {
    std::vector<int64_t> cardIds;
    for (const std::string& pair : Split(deck.Text("card_ids"), StringSplit::kSecond)) {
        const std::vector<std::string> fields = Split(pair, StringSplit::kFirst);
        // A pair holds the card id, then its copies: 101 with 3 adds 101 three times. A pair
        // without a count throws.
        cardIds.insert(cardIds.end(), Parse<size_t>(fields.at(1)), Parse<int64_t>(fields.at(0)));
    }
    return cardIds;
}

std::vector<int64_t> DeckCards(const Row& deck) {
    std::vector<int64_t> cardIds;
    for (int i = 0; i < SettingMax::kDeckCard; ++i) {
        if (const int64_t cardId = deck.Int(SlotColumn(i))) cardIds.push_back(cardId);
    }
    return cardIds;
}

Json DeckCardColumns(const std::vector<int64_t>& cardIds) {
    // Without this check the loop below would silently drop the surplus cards.
    Require(std::ssize(cardIds) <= SettingMax::kDeckCard, "too many cards for a deck");
    Json columns = Json::object();
    // The remaining slots are written as 0, which clears cards that the row held before.
    for (int i = 0; i < SettingMax::kDeckCard; ++i) columns[SlotColumn(i)] = i < std::ssize(cardIds) ? cardIds[i] : 0;
    return columns;
}

Row RequireDeck(const Player& player, int64_t deckNo) {
    // A missing row reads as the defaults, whose class is 0, so one test covers both refusals.
    Row deck = player.Get(kUserDeck, deckNo);
    Require(deck.Int("class") != 0, "no such deck");
    return deck;
}

Row RequireBattleDeck(const Player& player, int64_t deckNo) {
    Row deck = RequireDeck(player, deckNo);
    const std::vector<int64_t> cardIds = DeckCards(deck);
    Require(std::ssize(cardIds) == SettingMax::kBattleDeckCard, "the deck cannot battle");
    std::map<int64_t, int64_t> copies;
    for (const int64_t cardId : cardIds) ++copies[cardId];
    for (const auto& [cardId, count] : copies) {
        // A card without a row reads as "num" 0 and fails here too.
        Require(player.Get(kUserCard, cardId).Int("num") >= count, "the deck holds cards that the player lacks");
    }
    return deck;
}

int64_t CreateDeck(Player& player, int64_t deckClass, const std::string& name, const std::vector<int64_t>& cardIds) {
    int64_t deckNo = 0;
    int64_t lastSortId = 0;
    for (const Row& deck : player.Rows(kUserDeck)) {
        // The loop runs on after the first free slot, because the greatest "sort_id" may come
        // later.
        if (deckNo == 0 && deck.Int("class") == 0) deckNo = deck.Int("u_id");
        lastSortId = std::max(lastSortId, deck.Int("sort_id"));
    }
    if (deckNo == 0) return 0;

    Json columns = DeckCardColumns(cardIds);
    // Columns not named here, such as "sleeve_id", keep what the slot's row holds.
    columns.update({{"class", deckClass},
                    {"name", name.empty() ? DefaultDeckName(player, deckClass) : name},
                    {"sort_id", lastSortId + 1},
                    {"regist_date", player.Now()}});
    player.Set(kUserDeck, deckNo, columns);
    return deckNo;
}

int64_t CreateDeckFromMaster(Player& player, const Row& deck) {
    const Row* named = player.Master("auto_deck_master").Find("deck_id", deck.Int("deck_id"));
    return CreateDeck(player, deck.Int("class"), named ? named->Text("name") : "", MasterDeckCards(deck));
}

}  // namespace veltrune::server
