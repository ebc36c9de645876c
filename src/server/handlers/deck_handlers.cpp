
#include "server/player/accounts.h"
#include "server/player/decks.h"
#include "server/player/player_tables.h"
#include "server/word_check.h"

namespace veltrune::server {
namespace {

const Schema kSchema{R"(
    CREATE TABLE IF NOT EXISTS deck_codes (code TEXT PRIMARY KEY, deck TEXT NOT NULL, expires INTEGER NOT NULL);
)"};

/// Not 6 or 8: between brackets, a label could take such a code for a colour.
constexpr size_t kCodeLength = 7;
constexpr int64_t kCodeLifetime = 30 * DateTime::kSecondsPerDay;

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

/// A code stands for the deck as it is now; later edits do not reach it.
Json CreateCode(Call& call) {
    const Row deck = RequireDeck(Player(call), call.Int("deck_no"));
    std::string code;
    do {
        code = RandomToken(kReadableCharacters, kCodeLength);
    } while (call.db.Run("INSERT OR IGNORE INTO deck_codes VALUES (?, ?, ?)", code, DumpJson(deck.Columns()),
                         call.now + kCodeLifetime) == 0);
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

    const auto shared = call.db.Row("SELECT deck, expires FROM deck_codes WHERE code = ?", code);
    if (!shared) return {{"empty", 1}, {"time_limit", 0}, {"deck_no", 0}};
    if (call.now >= NumberAt<int64_t>(*shared, "expires")) return {{"empty", 0}, {"time_limit", 1}, {"deck_no", 0}};

    const Row deck(Json::parse(TextAt(*shared, "deck")));
    return Created(player, CreateDeck(player, deck.Int("class"), deck.Text("name"), DeckCards(deck)));
}

Json CreateAuto(Call& call) {
    Player player(call);
    const int64_t deckId = player.Master("auto_deck_master").Get("class", call.Int("class")).Int("deck_id");
    return Created(player, CreateDeckFromMaster(player, player.Master("deck_master").Get("deck_id", deckId)));
}

const Routes kRoutes{
    {"/deck/deck_name_conf.php", Rename},
    {"/deck/sleeve_conf.php", [](Call& call) { return SetCosmetic(call, kUserSleeve); }},
    {"/deck/mat_conf.php", [](Call& call) { return SetCosmetic(call, kUserMat); }},
    {"/deck/create_code.php", CreateCode},
    {"/deck/create_from_code.php", CreateFromCode},
    {"/deck/create_auto.php", CreateAuto},
};

}  // namespace
}  // namespace veltrune::server
