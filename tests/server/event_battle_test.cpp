/*
 * Checks how the server runs event battles: when an event is open, the deck it lends, and how
 * results become counts and rewards that start afresh in each two-week round. Battles are recorded
 * by calling the player code directly inside the server, while the login view is fetched with a
 * posted request, so both the stored record and what the client receives are checked. Moving the
 * server's clock closes the event or begins a later round.
 */
#include <gmock/gmock.h>

#include "engine/base/text.h"
#include "engine/crypto/crypto.h"

#include "server/player/events.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "server/player/starting_state.h"
#include "support/local_game.h"

namespace veltrune::server {
namespace {

// Tests that leave the clock alone need this event to be open at the server's starting time.
constexpr int64_t kEventId = 1;

class EventBattleTest : public testing::Test {
protected:
    EventBattleTest() {
        _me = _game.Server().With([](Context& server) { return CreateVeteran(server); });
    }

    template <class Use>
    auto WithMe(Use use) {
        // Call and Player are built anew for each use, so they take the clock as last set and live
        // only until the use returns; results leave by value.
        return _game.Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            Player player(call, _me.ownId);
            return use(player);
        });
    }

    /// The player's record afterwards, and what the battle gave.
    std::pair<Row, std::string> Finish(BattleResult result) {
        // The record is read back after the battle is counted, through the same player.
        return WithMe([&](Player& player) {
            RewardGrant grant(player);
            Json reply;
            RecordEventBattle(player, kEventId, result, grant, reply);
            EXPECT_TRUE(reply.contains("user_event"));
            return std::pair{player.Get(kUserEvent, kEventId), grant.Format()};
        });
    }

    /// The player's record of the event as the client loads it at login.
    Json Loaded() {
        const Json reply =
            _game.Server().Post("/base/user/get_user_data.php", {{"uuid", _me.uuid}, {"list", "user_event"}});
        // The reply nests JSON twice: user_event is a string of JSON, and its "r" is Base64 of
        // more JSON, whose "0" is the row wanted.
        const Json entry = Json::parse(reply.at("user_event").get<std::string>());
        return Json::parse(crypto::Base64Decode(TextAt(entry, "r"))).at("0");
    }

    LocalGame _game;
    Identity _me;
};

TEST_F(EventBattleTest, AnEventIsOpenOnlyInItsWindow) {
    EXPECT_TRUE(WithMe([](Player& player) { return OpenEvent(player, kEventId) != nullptr; }));
    EXPECT_FALSE(WithMe([](Player& player) { return OpenEvent(player, 99) != nullptr; }));
    _game.Server().SetNow(DateTime(2100, 1, 1).ToUnixTime());
    EXPECT_FALSE(WithMe([](Player& player) { return OpenEvent(player, kEventId) != nullptr; }));
}

TEST_F(EventBattleTest, ALentDeckIsAFullDeckOfItsEvent) {
    const Json deck = WithMe([](Player& player) { return EventDeck(player, kEventId, 1); });
    EXPECT_EQ(deck["event_id"], "1");
    EXPECT_EQ(deck["class"], "1");
    EXPECT_EQ(deck["sleeve_id"], "1101");
    EXPECT_EQ(deck["name"], "鋼の進軍");
    int cards = 0;
    // A slot holding "0" is empty and adds nothing to the count.
    for (int slot = 1; slot <= SettingMax::kDeckCard; ++slot) cards += deck[fmt::format("id{}", slot)] != "0";
    EXPECT_EQ(cards, SettingMax::kBattleDeckCard);
    EXPECT_THROW(WithMe([](Player& player) { return EventDeck(player, 2, 1); }), Refusal);
}

TEST_F(EventBattleTest, WinsCountTowardsRewardsAndALossEndsTheStreak) {
    struct Step {
        BattleResult result;
        int matches, wins, streak;
        const char* given;
    };
    // Rewards follow total wins, not matches or streak: the third win comes in the fifth match and
    // gives "5:1:1", the fourth gives nothing. A draw ends the streak just as a loss does.
    const Step steps[] = {
        {BattleResult::kWin, 1, 1, 1, "1:100:0"}, {BattleResult::kLose, 2, 1, 0, ""},
        {BattleResult::kWin, 3, 2, 1, "2:100:0"}, {BattleResult::kDraw, 4, 2, 0, ""},
        {BattleResult::kWin, 5, 3, 1, "5:1:1"},   {BattleResult::kWin, 6, 4, 2, ""},
    };
    for (const Step& step : steps) {
        const auto [record, given] = Finish(step.result);
        EXPECT_EQ(record.Int("match_cnt"), step.matches);
        EXPECT_EQ(record.Int("win_cnt"), step.wins);
        EXPECT_EQ(record.Int("streak_win_cnt"), step.streak);
        EXPECT_EQ(given, step.given) << "after " << step.matches << " battles";
    }
}

TEST_F(EventBattleTest, EachTwoWeekRoundOfTheEventCountsItsWinsAndGivesItsRewardsAfresh) {
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    _game.Server().SetNow(wednesday.ToUnixTime());
    Finish(BattleResult::kWin);
    EXPECT_EQ(Finish(BattleResult::kWin).first.Int("win_cnt"), 2);

    // The next round: the login shows its tally from nothing, and its first win gives the first reward again.
    _game.Server().SetNow(wednesday.AddDays(14).ToUnixTime());
    // Loaded before any battle of this round, so the zeros cannot come from recording one.
    const Json loaded = Loaded();
    EXPECT_EQ(TextAt(loaded, "match_cnt"), "0");
    EXPECT_EQ(TextAt(loaded, "win_cnt"), "0");
    EXPECT_EQ(Finish(BattleResult::kWin).second, "1:100:0");
    EXPECT_EQ(TextAt(Loaded(), "win_cnt"), "1") << "counted once in its round";

    // A battle that ends in a round begun since the player's last login counts in that round too.
    _game.Server().SetNow(wednesday.AddDays(28).ToUnixTime());
    // No login comes between the clock's move and this battle, so recording it must itself begin
    // the new tally. Carried over, the last round's win would make this the second and give
    // "2:100:0".
    const auto [record, given] = Finish(BattleResult::kWin);
    EXPECT_EQ(record.Int("match_cnt"), 1);
    EXPECT_EQ(record.Int("win_cnt"), 1);
    EXPECT_EQ(given, "1:100:0");
}

}  // namespace
}  // namespace veltrune::server
