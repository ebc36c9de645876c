#include <gmock/gmock.h>

#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "server/player/starting_state.h"
#include "support/local_game.h"
#include "support/small_card_set.h"

namespace veltrune::server {
namespace {

class PlayerTest : public testing::Test {
protected:
    PlayerTest() {
        UseSmallCardSet(_game.Server());
        _me = NewVeteran();
    }

    Identity NewVeteran() {
        return _game.Server().With([](Context& server) { return CreateVeteran(server); });
    }
    Json PostAs(const Identity& sender, const std::string& path, Json param = Json::object()) {
        param["uuid"] = sender.uuid;
        return _game.Server().Post(path, param);
    }
    Json Post(const std::string& path, const Json& param = Json::object()) { return PostAs(_me, path, param); }
    template <class Use>
    auto WithMe(Use use) {
        return _game.Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            Player player(call, _me.ownId);
            return use(player);
        });
    }
    ServerReturnCode LoginCode(const Identity& sender) {
        try {
            PostAs(sender, "/user/regist_conf.php");
            return ServerReturnCode::kSuccess;
        } catch (const Refusal& refusal) {
            return refusal.code;
        }
    }

    LocalGame _game;
    Identity _me;
};

TEST_F(PlayerTest, ATransferNeedsThePasswordAndShutsTheOldDeviceOut) {
    EXPECT_EQ(Post("/user/pass_conf.php", {{"password", "short"}})["change"], "0");
    EXPECT_EQ(Post("/user/pass_conf.php", {{"password", "Secret123"}})["change"], "1");
    EXPECT_EQ(PostAs({}, "/transfer/conf.php", {{"player_id", _me.playerId}, {"password", _me.password}})["transfer"],
              "0");

    const Json credentials = {{"player_id", _me.playerId}, {"password", "Secret123"}};
    EXPECT_EQ(PostAs({}, "/transfer/check.php", credentials)["rank"], "ポーン");
    const Identity moved{.uuid = TextAt(PostAs({}, "/transfer/conf.php", credentials), "uuid")};
    EXPECT_EQ(LoginCode(moved), ServerReturnCode::kSuccess);
    EXPECT_EQ(LoginCode(_me), ServerReturnCode::kTransferred);
    EXPECT_EQ(LoginCode({.uuid = "stranger"}), ServerReturnCode::kConnectError);

    const std::string stored = WithMe([](Player& me) {
        std::string text;
        for (const std::string table : {"accounts", "devices", "player_rows"})
            text += DumpJson(me.call.db.Rows("SELECT * FROM " + table));
        return text;
    });
    EXPECT_FALSE(Contains(stored, "Secret123") || Contains(stored, moved.uuid));

    WithMe([](Player& me) { me.Set(kUserData, {}, {{"state", UserState::kBan}}); });
    EXPECT_EQ(LoginCode(moved), ServerReturnCode::kAccountBan);
    EXPECT_EQ(PostAs({}, "/transfer/conf.php", credentials)["ban"], "1");
}

TEST_F(PlayerTest, RefusesWhatThePlayerMayNotDo) {
    WithMe([](Player& me) { RewardGrant(me).Give("4:12:1"); });
    Post("/card/favorite_conf.php", {{"card_id", 1}});
    const std::pair<const char*, Json> requests[] = {
        {"/card/sell_conf.php", {{"card_id", 1}}},
        {"/card/sell_conf.php", {{"card_id", 12}}},
        {"/card/favorite_conf.php", {{"card_id", 999}}},
        {"/deck/sleeve_conf.php", {{"deck_no", 1}, {"sleeve_id", 1101}}},
        {"/deck/deck_name_conf.php", {{"deck_no", 15}, {"name", "空き"}}},
        {"/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", "[ff0000]"}}},
        {"/class/set_skin_conf.php", {{"cls", 1}, {"skin_id", 101}}},
        {"/class/set_skin_conf.php", {{"cls", 1}, {"skin_id", 200}}},
        {"/user/set_player_name.php", {{"name", ""}}},
        {"/present/get_unique.php", {{"u_id", "999"}}},
        {"/base/user/get_user_data.php", {{"list", "history"}}},
        {"/base/master/get_master_data.php", {{"list", "../master/card_master"}}},
    };
    for (const auto& [path, param] : requests) EXPECT_THROW(Post(path, param), Refusal) << path << param;
}

TEST_F(PlayerTest, RewardsStopAtTheLimitsAndReportTheRest) {
    WithMe([](Player& me) {
        RewardGrant grant(me, "試験");
        grant.Give("1:995000,1:10,5:1:95,5:1:2,9:4:2,7:101");
        EXPECT_EQ(grant.Overflow(), Json::parse(R"({"game_money": 11, "item": {"1": "1:3"}})"));
        // What is told as received is what fitted.
        EXPECT_THAT(grant.Format(), testing::StartsWith("1:994999:0,1:0:0,5:1:94,5:1:0,"));
        EXPECT_EQ(me.Balance(RewardCategory::kGameMoney), SettingMax::kUserMoney);
        EXPECT_EQ(me.Get(kUserCard, 11).Int("num"), 3);
        EXPECT_EQ(grant.Response()["user_skin"]["0"]["skin_id"], "101");
        EXPECT_THROW(grant.Give("4:999:1"), Refusal);
        EXPECT_THROW(me.Spend(RewardCategory::kRealPoint, 3001), Refusal);
    });
    EXPECT_EQ(Post("/user/read_received_history.php")["entities"].back()["description"], "クレジット×994999");
}

TEST_F(PlayerTest, SellingTheSurplusSparesFavourites) {
    Post("/card/favorite_conf.php", {{"card_id", 1}});
    const Json reply = Post("/card/all_sell_conf.php");
    EXPECT_EQ(reply["user_card"].size(), 9u);
    EXPECT_EQ(reply["user_data"]["0"]["card_point"], "10090");
}

TEST_F(PlayerTest, APresentIsTakenOnceAndOnlyInTime) {
    EXPECT_EQ(Post("/present/get_unique.php", {{"u_id", "2"}})["format"], "3:300:0");
    EXPECT_EQ(Post("/present/get_unique.php", {{"u_id", "2"}})["format"], "");
    _game.Server().AdvanceClock(SettingMax::kPresentDate * DateTime::kSecondsPerDay + DateTime::kSecondsPerHour);
    EXPECT_EQ(Post("/present/get_all.php")["format"], "");
    EXPECT_EQ(Post("/present/get_list.php", {{"is_history", 1}}).size(), 1u);
}

TEST_F(PlayerTest, DeckCodesCopyDecksUntilTheyExpireOrSlotsRunOut) {
    const Identity other = NewVeteran();
    const Json code = {{"code", Post("/deck/create_code.php", {{"deck_no", 1}})["code"]}};
    const Json copy = PostAs(other, "/deck/create_from_code.php", code)["user_deck"]["1"];
    EXPECT_EQ(copy["id30"], "10");
    EXPECT_EQ(copy["sort_id"], "2");
    EXPECT_EQ(Post("/deck/create_from_code.php", {{"code", ""}})["empty"], 1);

    for (int deckNo = 2; deckNo <= SettingMax::kUserDeck; ++deckNo) {
        EXPECT_EQ(Post("/deck/create_from_code.php", {{"code", "SHOP1"}})["deck_no"], deckNo);
    }
    EXPECT_EQ(Post("/deck/create_from_code.php", code)["deck_no"], 0);
    _game.Server().AdvanceClock(31 * DateTime::kSecondsPerDay);
    EXPECT_EQ(Post("/deck/create_from_code.php", code)["time_limit"], 1);
}

TEST_F(PlayerTest, DecksAreMadeAndSavedUnderTheDeckRules) {
    const auto deck = [](const Json& reply, int deckNo) {
        for (const auto& [key, row] : reply["user_deck"].items()) {
            if (row["u_id"] == std::to_string(deckNo)) return row;
        }
        return Json();
    };
    const Json made = Post("/deck/create.php", {{"class", 1},
                                                {"deck_no", "0"},
                                                {"card_ids", "2:1:1"},
                                                {"auto_deck_no", "0"},
                                                {"sleeve_id", 1001},
                                                {"name", "炎の軍勢"}});
    EXPECT_EQ(made["deck_no"], 2);
    EXPECT_EQ(made["class"], 1);
    EXPECT_EQ(deck(made, 2)["name"], "炎の軍勢");
    EXPECT_EQ(deck(made, 2)["id3"], "1");
    const Json unnamed = Post("/deck/create.php", {{"class", "1"},
                                                   {"deck_no", "0"},
                                                   {"card_ids", "11"},
                                                   {"auto_deck_no", "0"},
                                                   {"sleeve_id", 1001},
                                                   {"name", nullptr}});
    EXPECT_EQ(deck(unnamed, 3)["name"], "セヴリナデッキ");
    EXPECT_EQ(deck(Post("/deck/create.php", {{"deck_no", "2"}}), 4)["name"], "炎の軍勢");
    const Json fromTemplate = Post("/deck/create.php", {{"class", "1"}, {"deck_no", "0"}, {"auto_deck_no", "101"}});
    EXPECT_EQ(deck(fromTemplate, 5)["name"], "はじまり");

    const Json saved = Post("/deck/conf.php", {{"deck_no", 2}, {"card_ids", "11:11:11:0:12"}});
    EXPECT_TRUE(saved.contains("user_data"));
    EXPECT_EQ(deck(saved, 2)["id4"], "12");
    EXPECT_EQ(deck(saved, 2)["id5"], "0");

    // Every card of the set three times over, unowned copies included.
    std::string full = "1:1:1";
    for (int id = 2; id <= 12; ++id) full += fmt::format(":{0}:{0}:{0}", id);
    EXPECT_NO_THROW(Post("/deck/conf.php", {{"deck_no", 2}, {"card_ids", full}}));
    const std::pair<const char*, Json> refused[] = {
        {"/deck/conf.php", {{"deck_no", 2}, {"card_ids", "1:1:1:1"}}},
        {"/deck/conf.php", {{"deck_no", 2}, {"card_ids", full + ":1:2:3:4:5"}}},
        {"/deck/conf.php", {{"deck_no", 2}, {"card_ids", "999"}}},
        {"/deck/conf.php", {{"deck_no", 2}, {"card_ids", ""}}},
        {"/deck/conf.php", {{"deck_no", 15}, {"card_ids", "1"}}},
        {"/deck/create.php", {{"class", 2}, {"deck_no", "0"}, {"card_ids", "1"}, {"sleeve_id", 1001}}},
        {"/deck/create.php", {{"class", 1}, {"deck_no", "0"}, {"card_ids", "1"}, {"sleeve_id", 1101}}},
        {"/deck/create.php", {{"class", 1}, {"deck_no", "0"}, {"card_ids", "1"}, {"name", "[ff0000]"}}},
    };
    for (const auto& [path, param] : refused) EXPECT_THROW(Post(path, param), Refusal) << path << param;
}

// What a handler's work grows with is measured before it is read: each bound takes what a player may send, and
// refuses one more.
TEST_F(PlayerTest, WhatAPlayerSendsIsTakenUpToItsBoundAndRefusedOnePast) {
    const auto created = [&] {
        return WithMe([](const Player& player) {
            return std::ranges::count_if(player.Rows(kUserDeck),
                                         [](const Row& deck) { return deck.Int("class") != 0; });
        });
    };
    while (created() < SettingMax::kUserDeck) {
        Post("/deck/create.php", {{"class", 1}, {"deck_no", "0"}, {"card_ids", "1"}, {"sleeve_id", 1001}});
    }
    std::string sortData;
    for (int deckNo = 1; deckNo <= SettingMax::kUserDeck; ++deckNo) {
        sortData += fmt::format("{}{}:{}", deckNo == 1 ? "" : ",", deckNo, SettingMax::kUserDeck + 1 - deckNo);
    }
    // Two numbers of 20 digits and their marks a deck; the spaces around a number are not read.
    sortData.resize(SettingMax::kUserDeck * (2 * 20 + 2), ' ');
    // Every card of the set three times over, and a card the client did not know for each place left.
    std::string fullDeck = "1:1:1";
    for (int id = 2; id <= 12; ++id) fullDeck += fmt::format(":{0}:{0}:{0}", id);
    fullDeck += ":0:0:0:0";
    const std::string longestVersion(64, '1');
    // A call of `members` members, its uuid among them.
    const auto padded = [](int members) {
        Json param = {{"device_token", "a"}};
        for (int member = 2; member < members; ++member) param[fmt::format("m{}", member)] = member;
        return param;
    };
    const struct {
        const char* what;
        const char* path;
        Json param;
        bool isTaken;
    } kSent[] = {
        {"40 cards", "/deck/conf.php", {{"deck_no", 2}, {"card_ids", fullDeck}}, true},
        {"41 cards", "/deck/conf.php", {{"deck_no", 2}, {"card_ids", fullDeck + ":0"}}, false},
        {"the order of 15 decks at its longest", "/deck/sort_conf.php", {{"sort_data", sortData}}, true},
        {"the order of 15 decks a byte longer", "/deck/sort_conf.php", {{"sort_data", sortData + ' '}}, false},
        {"a token of 4,096 bytes",
         "/notification/set_devicetoken.php",
         {{"device_token", std::string(4096, 'a')}},
         true},
        {"a token of 4,097 bytes",
         "/notification/set_devicetoken.php",
         {{"device_token", std::string(4097, 'a')}},
         false},
        {"a version of 65 bytes",
         "/battle/matching.php",
         {{"kind", static_cast<int>(BattleKind::kCasual)}, {"deck_no", 1}, {"version", longestVersion + "1"}},
         false},
        {"a version of 64 bytes",
         "/battle/matching.php",
         {{"kind", static_cast<int>(BattleKind::kCasual)}, {"deck_no", 1}, {"version", longestVersion}},
         true},
        {"tables asked for once", "/base/user/get_user_data.php", {{"list", "user_setting:user_deck"}}, true},
        {"a table asked for twice", "/base/user/get_user_data.php", {{"list", "user_setting:user_setting"}}, false},
        {"a cached time for each table",
         "/base/master/get_master_data.php",
         {{"list", "card_master:support_master"}, {"update_time", ":"}},
         true},
        {"more cached times than tables",
         "/base/master/get_master_data.php",
         {{"list", "card_master:support_master"}, {"update_time", "::"}},
         false},
        {"a call of 64 members", "/notification/set_devicetoken.php", padded(64), true},
        {"a call of 65 members", "/notification/set_devicetoken.php", padded(65), false},
    };
    for (const auto& [what, path, param, isTaken] : kSent) {
        SCOPED_TRACE(what);
        if (isTaken) {
            EXPECT_NO_THROW(Post(path, param)) << _game.Server().LastRefusal();
        } else {
            EXPECT_THROW(Post(path, param), Refusal);
        }
    }
    // No character takes more than four bytes: 12 of four bytes are a name, a 49th byte is too long.
    std::string longestName;
    for (int character = 0; character < SettingMax::kUserName; ++character) longestName += "𠀋";
    const auto flagOf = [&](const std::string& word) {
        return TextAt(PostAs({}, "/base/word_check.php", {{"word", word}, {"word_kind", "1"}}), "flg");
    };
    EXPECT_EQ(flagOf(longestName), std::to_string(static_cast<int>(WordFlg::kSafe)));
    EXPECT_EQ(flagOf(longestName + "a"), std::to_string(static_cast<int>(WordFlg::kLen)));
}

TEST_F(PlayerTest, OnlyTheOtherPlayerCanAcceptAnApplication) {
    using enum FriendResponseCode;
    const Identity other = NewVeteran();
    const auto ask = [&](const Identity& from, const char* action, const Identity& to) {
        const Json reply = PostAs(from, fmt::format("/friend/{}_conf.php", action), {{"friend_own_id", to.ownId}});
        return reply.value("code", kSuccess);
    };
    EXPECT_EQ(ask(_me, "apply", _me), kUserNone);
    EXPECT_EQ(ask(_me, "apply", other), kSuccess);
    EXPECT_EQ(ask(_me, "accept", other), kOpponentCancel);
    EXPECT_EQ(ask(other, "apply", _me), kAlreadyOpponent);
    WithMe([](Player& me) { me.Set(kUserData, {}, {{"friend_max", 0}}); });
    EXPECT_EQ(ask(other, "accept", _me), kFriendMax);
    ask(_me, "cancel", other);
    EXPECT_EQ(ask(other, "accept", _me), kOpponentCancel);
}

TEST_F(PlayerTest, TheTutorialAdvancesOnlyFromItsCurrentStep) {
    const Identity fresh{.uuid = TextAt(PostAs({}, "/user/regist_conf.php"), "uuid")};
    EXPECT_EQ(PostAs(fresh, "/tutorial/set_progress.php", {{"end_progress", 60}})["progress"], 10);
    EXPECT_EQ(PostAs(fresh, "/tutorial/set_progress.php", {{"end_progress", 10}})["progress"], 15);
    EXPECT_EQ(Post("/tutorial/set_progress.php", {{"end_progress", 0}})["progress"], 0);
}

TEST_F(PlayerTest, DecksAreOrderedAsAWholeAndDeletedOneSlotAtATime) {
    const auto slot = [](const Json& reply, int deckNo) {
        for (const auto& [key, row] : reply["user_deck"].items()) {
            if (row["u_id"] == std::to_string(deckNo)) return row;
        }
        return Json();
    };
    for (int deckNo = 2; deckNo <= 3; ++deckNo) Post("/deck/create_from_code.php", {{"code", "SHOP1"}});
    const Json sorted = Post("/deck/sort_conf.php", {{"sort_data", "1:3,2:1,3:2"}});
    EXPECT_EQ(slot(sorted, 1)["sort_id"], "3");
    EXPECT_EQ(slot(sorted, 2)["sort_id"], "1");
    for (const char* refused : {"1:1,2:1,3:2", "1:1,2:2", "1:0,2:1,3:2", "1:1,2:2,4:3", "1:1,2:2,3"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(Post("/deck/sort_conf.php", {{"sort_data", refused}}), Refusal);
    }

    const Json left = Post("/deck/delete.php", {{"deck_no", "2"}});
    EXPECT_EQ(left["user_deck"].size(), static_cast<size_t>(SettingMax::kUserDeck));
    EXPECT_EQ(slot(left, 2)["class"], "0");
    EXPECT_EQ(slot(left, 2)["sort_id"], "0");
    EXPECT_EQ(slot(left, 2)["id1"], "0");
    EXPECT_THROW(Post("/deck/delete.php", {{"deck_no", "2"}}), Refusal);
    EXPECT_EQ(slot(Post("/deck/sort_conf.php", {{"sort_data", "3:1,1:2"}}), 3)["sort_id"], "1");
}

// A new player's starting rows are made outside the server's lock and stored at once, not read and written back row
// by row as each grant is made: whichever way, the player starts with the very same rows, here with the game's own
// cards and decks and a copy more of every card.
TEST(NewPlayerTest, StartsWithTheSameRowsWhetherTheyAreStoredAtOnceOrOneByOne) {
    enum class Way { kOneByOne, kAtOnce, kMadeAhead };
    LocalGame game;
    const auto rowsOf = game.Server().With([](Context& server) {
        Call call{server, server.db, server.Now(), Json::object()};
        constexpr int64_t kOwnId = 900'001;
        std::map<Way, std::vector<Json>> rows;
        for (const Way way : {Way::kOneByOne, Way::kAtOnce, Way::kMadeAhead}) {
            Player player(call, kOwnId);
            if (way == Way::kMadeAhead) player.Stage(MakeStartingRows(server, call.now));
            if (way == Way::kAtOnce) player.Stage();
            if (way != Way::kMadeAhead) SetUpNewPlayer(player);
            // Whatever was kept is read back: copies given on top of those of the starter decks.
            for (const Row& card : player.Master("card_master").Rows()) {
                RewardGrant(player).Give({RewardCategory::kCard, static_cast<uint32_t>(card.Int("card_id")), 1});
            }
            if (way != Way::kOneByOne) player.WriteStaged();
            rows[way] = server.db.Rows(
                "SELECT name, key1, key2, data FROM player_rows WHERE own_id = ? ORDER BY name, key1, key2", kOwnId);
            server.db.Run("DELETE FROM player_rows WHERE own_id = ?", kOwnId);
        }
        return rows;
    });
    const std::vector<Json>& expected = rowsOf.at(Way::kOneByOne);
    // Enough rows to fill more than one statement.
    EXPECT_GT(expected.size(), 100u);
    for (const Way way : {Way::kAtOnce, Way::kMadeAhead}) {
        SCOPED_TRACE(way == Way::kAtOnce ? "stored at once" : "made ahead, for another id");
        const std::vector<Json>& rows = rowsOf.at(way);
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row], expected[row]) << row;
    }
}

// A crowd of registrations holds a call up between the pass that makes its starting rows and the pass that stores
// them: here for two seconds, over the turn of the game day. The rows are dated as the rest of the registration, so
// the player's first login day is the day the account was made, and a call of the same day counts no second login.
TEST(NewPlayerTest, IsDatedAsTheRegistrationThoughItsRowsWereMadeBeforeTheDayTurned) {
    LocalGame game;
    const int64_t turn = DateTime(2026, 12, 28, 5, 0, 0).ToUnixTime();
    const Identity identity = game.Server().With([&](Context& server) {
        SlowWork slow;
        Call early{server, server.db, turn - 1, Json::object(), 0, "", &slow};
        EXPECT_THROW(Accounts(early).Create(), SlowWork::Pending);
        slow.Run();
        Call late{server, server.db, turn + 1, Json::object(), 0, "", &slow};
        const Identity made = Accounts(late).Create();
        const std::vector<Json> stamped =
            server.db.Rows("SELECT name, data FROM player_rows WHERE own_id = ? AND data LIKE ?", made.ownId,
                           "%" + DateText(turn - 1) + "%");
        EXPECT_THAT(stamped, testing::IsEmpty());
        return made;
    });
    game.Server().SetNow(turn + 2);
    game.Server().Post("/base/set_access_data.php", {{"uuid", identity.uuid}});
    game.Server().With([&](Context& server) {
        Call call{server, server.db, server.Now(), Json::object()};
        const Row data = Player(call, identity.ownId).Get(kUserData);
        EXPECT_EQ(data.Text("regist_date"), DateText(turn + 1));
        EXPECT_EQ(data.Int("login_cnt"), 1);
        EXPECT_EQ(data.Int("con_login_cnt"), 1);
    });
}

}  // namespace
}  // namespace veltrune::server
