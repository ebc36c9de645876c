#include <algorithm>
#include <map>

#include "server/guards/word_check.h"
#include "server/player/accounts.h"
#include "server/player/decks.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

// A code is kept with the player who asked for it, so that nobody holds more than a few. Codes given before they
// were, which belong to nobody, are moved over once and kept until they expire; the old table stays, empty, so that a
// start with nothing to move writes nothing, which a full disk allows.
const Schema kSchema{R"(
    CREATE TABLE IF NOT EXISTS shared_deck (code TEXT PRIMARY KEY, own_id INTEGER NOT NULL, deck TEXT NOT NULL,
                                            expires INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS shared_deck_owner ON shared_deck (own_id, expires);
    CREATE INDEX IF NOT EXISTS shared_deck_expires ON shared_deck (expires);
    CREATE TABLE IF NOT EXISTS deck_codes (code TEXT PRIMARY KEY, deck TEXT NOT NULL, expires INTEGER NOT NULL);
    INSERT OR IGNORE INTO shared_deck SELECT code, 0, deck, expires FROM deck_codes;
    DELETE FROM deck_codes;
)"};

/// Not 6 or 8: between brackets, a label could take such a code for a colour.
constexpr size_t kCodeLength = 7;
constexpr int64_t kCodeLifetime = 30 * DateTime::kSecondsPerDay;
/// As many as two for each deck slot, though they are counted for the player, not for the slot: past them, a new
/// code takes the place of the player's oldest, whichever deck that stands for.
constexpr int64_t kCodesForEachPlayer = 2 * SettingMax::kUserDeck;

Json ChangeDeck(Player& player, const Json& changes) {
    const int64_t deckNo = RequireDeck(player, player.call.Int("deck_no")).Int("u_id");
    return {{"user_deck", PayloadOf({player.Set(kUserDeck, deckNo, changes)})}};
}

Json Rename(Call& call) {
    Player player(call);
    const std::string name = call.Text("name");
    Require(CheckWord(name, SettingMax::kDeckName) == WordFlg::kSafe, "the name is not allowed");
    return ChangeDeck(player, {{"name", name}});
}

Json SetCosmetic(Call& call, const PlayerTable& owned) {
    Player player(call);
    const std::string& column = owned.keyColumns.front();
    Require(player.Has(owned, call.Int(column)), "the sleeve or mat is not owned");
    return ChangeDeck(player, {{column, call.Int(column)}});
}

/// "sort_data" gives every deck in use as "deck_no:sort_id", the pairs joined by ",". The places must differ and be
/// above 0, so that the player's order stays total.
Json SortDecks(Call& call) {
    Player player(call);
    std::set<int64_t> deckNos;
    std::set<int64_t> sortIds;
    std::vector<std::pair<int64_t, int64_t>> places;
    // Two numbers and their marks a deck, counted before they are read.
    constexpr size_t kMostPairLength = 2 * 20 + 2;
    for (const std::string& pair :
         Split(call.Text("sort_data", SettingMax::kUserDeck * kMostPairLength), StringSplit::kSecond)) {
        const std::vector<std::string> fields = Split(pair, StringSplit::kFirst);
        Require(fields.size() == 2, "malformed sort data");
        const auto deckNo = TryParse<int64_t>(Trim(fields[0]));
        const auto sortId = TryParse<int64_t>(Trim(fields[1]));
        Require(deckNo && sortId && *sortId > 0, "malformed sort data");
        RequireDeck(player, *deckNo);
        Require(deckNos.insert(*deckNo).second && sortIds.insert(*sortId).second, "a deck or place is named twice");
        places.emplace_back(*deckNo, *sortId);
    }
    int64_t created = 0;
    for (const Row& deck : player.Rows(kUserDeck)) created += deck.Int("class") != 0 ? 1 : 0;
    Require(std::ssize(places) == created, "every deck must have its place");
    for (const auto& [deckNo, sortId] : places) player.Set(kUserDeck, deckNo, {{"sort_id", sortId}});
    return {{"user_deck", player.Payload(kUserDeck)}};
}

/// Empties the slot. The reply holds every slot, as it replaces the client's table.
Json DeleteDeck(Call& call) {
    Player player(call);
    const int64_t deckNo = RequireDeck(player, call.Int("deck_no")).Int("u_id");
    player.Erase(kUserDeck, deckNo);
    player.Set(kUserDeck, deckNo);
    return {{"user_deck", player.Payload(kUserDeck)}};
}

/// A code stands for the deck as it is now; later edits do not reach it. The same deck asked for again gets the code
/// that it has, for another full lifetime.
Json CreateCode(Call& call) {
    const std::string deck = DumpJson(RequireDeck(Player(call), call.Int("deck_no")).Columns());
    // An expired code still says so for as long again; then it is no code at all.
    call.db.Run("DELETE FROM shared_deck WHERE expires <= ?", call.steadyNow - kCodeLifetime);
    const auto given =
        call.db.Value<std::string>("SELECT code FROM shared_deck WHERE own_id = ? AND deck = ?", call.ownId, deck);
    std::string code = given.value_or("");
    if (given) {
        call.db.Run("UPDATE shared_deck SET expires = ? WHERE code = ?", call.steadyNow + kCodeLifetime, code);
    } else {
        do {
            code = RandomToken(kReadableCharacters, kCodeLength);
        } while (call.db.Run("INSERT OR IGNORE INTO shared_deck VALUES (?, ?, ?, ?)", code, call.ownId, deck,
                             call.steadyNow + kCodeLifetime) == 0);
    }
    call.db.Run(
        "DELETE FROM shared_deck WHERE own_id = ? AND code NOT IN "
        "(SELECT code FROM shared_deck WHERE own_id = ? ORDER BY expires DESC, rowid DESC LIMIT ?)",
        call.ownId, call.ownId, kCodesForEachPlayer);
    return {{"code", code}};
}

Json Created(const Player& player, int64_t deckNo) {
    return {{"empty", 0}, {"time_limit", 0}, {"deck_no", deckNo}, {"user_deck", player.Payload(kUserDeck)}};
}

Json CreateFromCode(Call& call) {
    Player player(call);
    const std::string code = ToLower(Trim(call.Text("code")));
    for (const Row& deck : player.Master("deck_master").Rows()) {
        if (!code.empty() && ToLower(deck.Text("deck_code")) == code)
            return Created(player, CreateDeckFromMaster(player, deck));
    }

    const auto shared = call.db.Row("SELECT deck, expires FROM shared_deck WHERE code = ?", code);
    if (!shared) return {{"empty", 1}, {"time_limit", 0}, {"deck_no", 0}};
    if (call.steadyNow >= NumberAt<int64_t>(*shared, "expires"))
        return {{"empty", 0}, {"time_limit", 1}, {"deck_no", 0}};

    const Row deck(ParseJson(TextAt(*shared, "deck")).value_or(Json::object()));
    return Created(player, CreateDeck(player, deck.Int("class"), deck.Text("name"), DeckCards(deck)));
}

/// The cards of "card_ids" under the deck rules: 1 to 40 cards of the deck's class or common cards, at most 3 copies
/// of one card counting all its versions, at most 3 rainbow cards. Copies the player lacks are allowed. A "0" stands
/// for a card the client did not know and is dropped.
std::vector<int64_t> RequireDeckCards(const Player& player, int64_t deckClass, const std::string& text) {
    // Counted before they are read, so that a list of any length costs no more than a deck's.
    Require(std::ranges::count(text, ':') < SettingMax::kDeckCard, "a deck holds 1 to 40 cards");
    std::vector<int64_t> cardIds;
    std::map<int64_t, int> copies;
    int rainbows = 0;
    for (const std::string& field : Split(text, ':')) {
        const auto cardId = TryParse<int64_t>(Trim(field));
        Require(cardId.has_value(), "malformed card ids");
        if (*cardId == 0) continue;
        const Row& card = player.Master("card_master").Get("card_id", *cardId);
        Require(card.Flag("possession"), "the card cannot go into a deck");
        Require(card.Int("class") == deckClass || card.Int("class") == static_cast<int64_t>(CardClass::kCommon),
                "the card belongs to another class");
        // A card without a contents id is a card of its own.
        const int64_t contents = card.Int("contents_id") != 0 ? card.Int("contents_id") : -*cardId;
        Require(++copies[contents] <= SettingMax::kUserCardUse, "too many copies of one card");
        if (card.Int("rare") == static_cast<int64_t>(CardRare::kR))
            Require(++rainbows <= SettingMax::kUserCardMaxRareUse, "too many rainbow cards");
        cardIds.push_back(*cardId);
    }
    Require(!cardIds.empty() && std::ssize(cardIds) <= SettingMax::kDeckCard, "a deck holds 1 to 40 cards");
    return cardIds;
}

Json CreatedWithClass(const Player& player, int64_t deckNo) {
    Require(deckNo != 0, "no free deck slot");
    Json reply = Created(player, deckNo);
    reply["class"] = player.Get(kUserDeck, deckNo).Int("class");
    return reply;
}

/// Three forms: a copy names only the deck to copy; a template names its "auto_deck_no"; otherwise the player made
/// the deck by hand.
Json Create(Call& call) {
    Player player(call);
    const int64_t sourceNo = call.Int("deck_no");
    if (sourceNo != 0) {
        const Row source = RequireDeck(player, sourceNo);
        const int64_t deckNo = CreateDeck(player, source.Int("class"), source.Text("name"), DeckCards(source));
        if (deckNo != 0) {
            player.Set(kUserDeck, deckNo, {{"sleeve_id", source.Int("sleeve_id")}, {"mat_id", source.Int("mat_id")}});
        }
        return CreatedWithClass(player, deckNo);
    }

    const int64_t templateNo = call.Has("auto_deck_no") ? call.Int("auto_deck_no") : 0;
    if (templateNo != 0) {
        player.Master("auto_deck_master").Get("deck_id", templateNo);
        return CreatedWithClass(player,
                                CreateDeckFromMaster(player, player.Master("deck_master").Get("deck_id", templateNo)));
    }

    const int64_t deckClass = call.Int("class");
    Require(std::ranges::find(kDeckClasses, static_cast<CardClass>(deckClass)) != std::end(kDeckClasses),
            "no such class");
    const std::vector<int64_t> cardIds = RequireDeckCards(player, deckClass, call.Text("card_ids"));
    std::string name;
    if (call.Has("name") && !call.param["name"].is_null()) {
        name = call.Text("name");
        Require(CheckWord(name, SettingMax::kDeckName) == WordFlg::kSafe, "the name is not allowed");
    }
    const int64_t sleeveId = call.Has("sleeve_id") ? call.Int("sleeve_id") : SettingDefault::kDeckSleeve;
    Require(player.Has(kUserSleeve, sleeveId), "the sleeve is not owned");
    const int64_t deckNo = CreateDeck(player, deckClass, name, cardIds);
    if (deckNo != 0) player.Set(kUserDeck, deckNo, {{"sleeve_id", sleeveId}});
    return CreatedWithClass(player, deckNo);
}

/// Replaces the cards of a saved deck.
Json SaveCards(Call& call) {
    Player player(call);
    const Row deck = RequireDeck(player, call.Int("deck_no"));
    const Json columns = DeckCardColumns(RequireDeckCards(player, deck.Int("class"), call.Text("card_ids")));
    const Row saved = player.Set(kUserDeck, deck.Int("u_id"), columns);
    return {{"user_data", player.Payload(kUserData)}, {"user_deck", PayloadOf({saved})}};
}

Json CreateAuto(Call& call) {
    Player player(call);
    const int64_t deckId = player.Master("auto_deck_master").Get("class", call.Int("class")).Int("deck_id");
    return Created(player, CreateDeckFromMaster(player, player.Master("deck_master").Get("deck_id", deckId)));
}

const Routes kRoutes{
    {"/deck/create.php", Create},
    {"/deck/conf.php", SaveCards},
    {"/deck/deck_name_conf.php", Rename},
    {"/deck/sleeve_conf.php", [](Call& call) { return SetCosmetic(call, kUserSleeve); }},
    {"/deck/mat_conf.php", [](Call& call) { return SetCosmetic(call, kUserMat); }},
    {"/deck/create_code.php", CreateCode},
    {"/deck/create_from_code.php", CreateFromCode},
    {"/deck/create_auto.php", CreateAuto},
    {"/deck/sort_conf.php", SortDecks},
    {"/deck/delete.php", DeleteDeck},
};

}  // namespace
}  // namespace veltrune::server
