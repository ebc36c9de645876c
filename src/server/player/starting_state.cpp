/*
 * Builds the rows of new accounts. `SetUpNewPlayer` writes them through whatever player it is
 * given; `MakeStartingRows` hands it a staged one, so the rows can be made ahead of a
 * registration, and `RestampStartingRows` later moves their dates to the real time. That works
 * because the setup takes its dates from the one time of the call. `CreateVeteran` creates an
 * account and then adds to it.
 */
#include "server/player/starting_state.h"

#include <algorithm>

#include "server/player/arrival.h"
#include "server/player/decks.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"

namespace veltrune::server {

namespace {

using enum RewardCategory;

constexpr char kStartingFunds[] = "1:300,2:200";
constexpr char kWelcomePresents[] = "5:1:5,3:300,6:1002";
constexpr char kVeteranFunds[] = "1:4700,2:9800,3:3000,5:1:5,5:2:5,5:3:1";

// Class 3 has the starter deck 301.
int64_t StarterDeckId(int64_t deckClass) { return deckClass * 100 + 1; }

/// Tops the player's copies of a card up to `count`.
void OwnAtLeast(Player& player, int64_t cardId, int64_t count) {
    // With two copies held and a `count` of three, one is given; a player who has enough is left
    // alone.
    const int64_t missing = count - player.Get(kUserCard, cardId).Int("num");
    if (missing > 0) RewardGrant(player).Give({kCard, cardId, missing});
}

void SetUpClass(Player& player, int64_t deckClass) {
    const int64_t skinId = player.Master("leader_skin_master").Get("default_class", deckClass).Int("skin_id");
    RewardGrant(player).Give({kSkin, skinId});
    player.Set(kUserClass, deckClass, {{"skin_id", skinId}});

    const Row* deck = player.Master("deck_master").Find("deck_id", StarterDeckId(deckClass));
    // A class without a starter deck still has its leader and class row from above.
    if (!deck) return;
    const std::vector<int64_t> cardIds = MasterDeckCards(*deck);
    // The list names a card once per copy. For a card listed three times the first pass gives all
    // three, and the other two find nothing missing.
    for (const int64_t cardId : cardIds) OwnAtLeast(player, cardId, std::ranges::count(cardIds, cardId));
    CreateDeckFromMaster(player, *deck);
}

}  // namespace

void SetUpNewPlayer(Player& player) {
    for (int deckNo = 1; deckNo <= SettingMax::kUserDeck; ++deckNo) player.Set(kUserDeck, deckNo);
    for (const CardClass deckClass : kDeckClasses) SetUpClass(player, static_cast<int64_t>(deckClass));
    for (const Row& story : player.Master("story_master").Rows()) {
        // Only the first chapter is opened; a story without chapters throws here.
        player.Set(kUserChapter, story.Ids("chapter_ids").at(0), {{"insert_date", player.Now()}});
    }
    player.Set(kUserData, {},
               {{"regist_date", player.Now()},
                {"login_date", player.Now()},
                {"login_cnt", 1},
                {"con_login_cnt", 1},
                {"deck_no", 1}});

    RewardGrant grant(player);
    grant.Give({kSleeve, SettingDefault::kDeckSleeve});
    grant.Give({kMat, SettingDefault::kDeckMat});
    grant.Give(kStartingFunds);
    SendPresents(player, kWelcomePresents, "ようこそ、ヴェルトルーンへ！");
}

Player::Staged MakeStartingRows(Context& server, int64_t now) {
    // A staged player reads only what it keeps, and the master tables: never the database.
    Call call{server, server.db, now, Json::object()};
    Player player(call, 0);
    // Must come before the setup, so that its rows are kept for `TakeStaged`.
    player.Stage();
    SetUpNewPlayer(player);
    return player.TakeStaged();
}

Player::Staged RestampStartingRows(Player::Staged rows, int64_t madeAt, int64_t now) {
    if (madeAt == now) return rows;
    const std::string made = DateText(madeAt);
    const std::string stored = DateText(now);
    for (auto& [place, row] : rows) {
        Json changes = Json::object();
        for (const auto& [column, value] : row.Columns().items()) {
            // A date is known by its text alone: a string equal to the date of `madeAt` is
            // replaced, and other dates stay.
            if (value.is_string() && value.get_ref<const std::string&>() == made) changes[column] = stored;
        }
        // Applied after the loop, because replacing the row while its columns are being walked
        // would pull them away.
        if (!changes.empty()) row = row.With(changes);
    }
    return rows;
}

Identity CreateVeteran(Context& server, const std::string& name) {
    Call call{server, server.db, server.Now(), Json::object()};
    const Identity identity = Accounts(call).Create();

    Player player(call, identity.ownId);
    player.Set(kUserData, {}, {{"name", name}});
    player.Set(kTutorial, {}, {{"progress", TutorialProgress::kAllClear}});
    SkipArrival(player);
    RewardGrant(player).Give(kVeteranFunds);
    for (const Row& card : player.Master("card_master").Rows()) {
        if (IsPrizeCard(card) || card.Flag("special_card") || card.Flag("collabo_card")) continue;
        // Rarity `kR` gets one copy and each step below it one more. Copies already held count
        // towards the number.
        OwnAtLeast(player, card.Int("card_id"), static_cast<int64_t>(CardRare::kR) + 1 - card.Int("rare"));
    }
    return identity;
}

}  // namespace veltrune::server
