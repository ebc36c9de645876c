/*
 * Sends calls through an ApiPeer under chosen ids and checks when the server answers with a reply
 * it has kept and when it applies the call anew. The replies come over the network, while the
 * effects are read behind it, through Server().With, as a digest of the player's rows, a balance
 * or the contents of kept_reply. _me and _peer must stand for the same player, or the effects
 * would be looked for in the wrong account.
 */
#include "engine/crypto/crypto.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

/// A player who calls the server over the network, and sends some calls again as if their replies had been lost.
class RetriedCallTest : public GameTest {
protected:
    // The order matters: the server must run before an account can be made in it, and the peer
    // needs that account's uuid.
    RetriedCallTest() {
        Start("");
        _me = Server().With([](Context& server) { return CreateVeteran(server); });
        _peer = ApiPeer(_me.uuid);
    }

    // Runs use on a Player built for this one visit. Call and Player end with the lambda, so use
    // must return plain values, not references into the player's rows.
    template <class Use>
    auto WithMe(Use use) {
        return Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            Player player(call, _me.ownId);
            return use(player);
        });
    }

    /// A digest of everything that the server keeps of the player's game.
    std::string Rows() {
        // ORDER BY keeps the digest equal for equal rows, whatever order they are stored in. It
        // covers player_rows alone, so a reply added to kept_reply does not change it.
        return crypto::Hex(crypto::Md5(DumpJson(Server().With([&](Context& server) {
            return server.db.Rows("SELECT name, key1, key2, data FROM player_rows WHERE own_id = ? ORDER BY 1, 2, 3",
                                  _me.ownId);
        }))));
    }

    int64_t Credits() {
        return WithMe([](Player& player) { return player.Get(kUserData).Int("game_money"); });
    }

    // Each applied purchase takes 100 from game_money, and the tests count applied calls by that.
    // With nullopt the call carries no id.
    ApiPeer::Reply Buy(const std::optional<std::string>& id) {
        return _peer.Call("/gacha/conf.php", {{"gacha_id", 11}, {"kind", 2}, {"buy_num", 1}, {"campaign_id", 0}}, id);
    }

    Identity _me;
    ApiPeer _peer;
};

TEST_F(RetriedCallTest, ACallSentAgainUnderItsIdGetsTheFirstReplyAndChangesNothingMore) {
    const auto [craftable, owned] = WithMe([](Player& player) {
        int64_t cardId = 0;
        // There is no break, so the last card that fits is taken. If none fits, cardId stays 0 and
        // the assertion below stops the test.
        for (const Row& card : player.Master("card_master").Rows()) {
            if (card.Flag("special_card") || card.Flag("collabo_card") || IsPrizeCard(card)) continue;
            if (player.Get(kUserCard, card.Int("card_id")).Int("num") < SettingMax::kUserCardUse)
                cardId = card.Int("card_id");
        }
        // Leaves a present waiting, so that /present/get_all.php has something to change.
        SendPresents(player, "1:300", "おわび");
        return std::pair(cardId, player.Rows(kUserCard).front().Int("card_id"));
    });
    ASSERT_NE(craftable, 0);
    const struct {
        const char* path;
        Json param;
    } kCalls[] = {
        // Before the packs, which might bring the card to its most copies.
        {"/card/create_conf.php", {{"card_id", craftable}}},
        {"/gacha/conf.php", {{"gacha_id", 11}, {"kind", 1}, {"buy_num", 1}, {"campaign_id", 0}}},
        {"/gacha/conf.php", {{"gacha_id", 11}, {"kind", 2}, {"buy_num", 1}, {"campaign_id", 0}}},
        {"/gacha/conf.php", {{"gacha_id", 11}, {"kind", 3}, {"buy_num", 1}, {"campaign_id", 0}}},
        {"/card/favorite_conf.php", {{"card_id", owned}}},
        {"/shop/sleeve/conf.php", {{"item_id", 2002}, {"kind", 1}}},
        {"/present/get_all.php", Json::object()},
        {"/deck/create_auto.php", {{"class", 1}}},
    };
    // The calls run in turn on one account, each on what the earlier ones left, and each under a
    // new id because an id belongs to a single call.
    for (const auto& [path, param] : kCalls) {
        SCOPED_TRACE(path);
        const std::string id = crypto::NewGuid();
        const ApiPeer::Reply first = _peer.Call(path, param, id);
        ASSERT_EQ(first.code, kSuccess) << Server().LastRefusal();
        // Taken after the first call and not before it: the first may change the rows, the repeat
        // may not.
        const std::string applied = Rows();

        const ApiPeer::Reply again = _peer.Call(path, param, id);
        EXPECT_EQ(again.code, kSuccess);
        EXPECT_EQ(DumpJson(again.payload), DumpJson(first.payload));
        EXPECT_EQ(Rows(), applied);
    }
}

TEST_F(RetriedCallTest, EachNewCallIsAppliedAsIsEveryCallOfAClientThatSendsNoId) {
    const int64_t credits = Credits();
    const std::string id = crypto::NewGuid();
    ASSERT_EQ(Buy(id).code, kSuccess);
    ASSERT_EQ(Buy(crypto::NewGuid()).code, kSuccess);
    // The repeat comes after a newer call, so remembering just the latest id would not be enough.
    // Of these three purchases two are applied, which makes 200.
    ASSERT_EQ(Buy(id).code, kSuccess);
    EXPECT_EQ(Credits(), credits - 200);

    ASSERT_EQ(Buy(std::nullopt).code, kSuccess);
    ASSERT_EQ(Buy(std::nullopt).code, kSuccess);
    EXPECT_EQ(Credits(), credits - 400);

    // An id belongs to its call: sent with another, or in a shape that no client makes, it is refused.
    const int64_t owned = WithMe([](Player& player) { return player.Rows(kUserCard).front().Int("card_id"); });
    const std::string rows = Rows();
    // The card is one the player owns, so it is the used id that gets this call refused.
    EXPECT_EQ(_peer.Call("/card/favorite_conf.php", {{"card_id", owned}}, id).code, kConnectError);
    EXPECT_EQ(Buy(std::string(100, 'x')).code, kConnectError);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(RetriedCallTest, AnotherPlayersCallUnderTheSameIdIsTheirOwn) {
    const std::string id = crypto::NewGuid();
    ASSERT_EQ(Buy(id).code, kSuccess);
    // Both members are replaced together: Buy now sends as the second player and Credits reads
    // that player's balance.
    _me = Server().With([](Context& server) { return CreateVeteran(server, "ほか"); });
    _peer = ApiPeer(_me.uuid);
    const int64_t credits = Credits();
    const ApiPeer::Reply theirs = Buy(id);
    ASSERT_EQ(theirs.code, kSuccess);
    // Both accounts come from CreateVeteran and may hold equal sums, so the reply's "money" alone
    // might not tell whose it is. The fall in this player's own balance does.
    EXPECT_EQ(Credits(), credits - 100);
    EXPECT_EQ(TextAt(theirs.payload, "money"), std::to_string(credits - 100));
}

TEST_F(RetriedCallTest, AStrangerWhoSendsAnotherCallUnderSomeonesIdGetsNoneOfTheirReply) {
    // A device takes its account over, and a stranger who learned the call's id tries it with a wrong password.
    const std::string takeover = crypto::NewGuid();
    const Json credentials{{"player_id", _me.playerId}, {"password", _me.password}};
    const ApiPeer::Reply moved = ApiPeer().Call("/transfer/conf.php", credentials, takeover);
    ASSERT_EQ(TextAt(moved.payload, "transfer"), "1") << Server().LastRefusal();
    // Same path and same id as the takeover, but another password: the answer must be worked out
    // from these credentials and not taken from the kept reply.
    const ApiPeer::Reply guessed =
        ApiPeer().Call("/transfer/conf.php", {{"player_id", _me.playerId}, {"password", "000000"}}, takeover);
    EXPECT_EQ(TextAt(guessed.payload, "transfer"), "0");
    for (const char* secret : {"uuid", "password"}) EXPECT_FALSE(guessed.payload.contains(secret)) << secret;
    // The device itself, asking again, still gets its account.
    EXPECT_EQ(DumpJson(ApiPeer().Call("/transfer/conf.php", credentials, takeover).payload), DumpJson(moved.payload));

    // Two new devices that ask different things under one id are two players.
    const std::string registration = crypto::NewGuid();
    const ApiPeer::Reply first = ApiPeer().Call("/user/regist_conf.php", Json::object(), registration);
    const ApiPeer::Reply second = ApiPeer().Call("/user/regist_conf.php", {{"device", "other"}}, registration);
    ASSERT_EQ(first.code, kSuccess) << Server().LastRefusal();
    ASSERT_EQ(second.code, kSuccess) << Server().LastRefusal();
    EXPECT_NE(TextAt(second.payload, "own_id"), TextAt(first.payload, "own_id"));
    EXPECT_NE(TextAt(second.payload, "uuid"), TextAt(first.payload, "uuid"));

    // A player's own id sent again with other members is refused, not answered with the first reply.
    const Json favorite = WithMe([](Player& player) { return player.Rows(kUserCard).front().Int("card_id"); });
    const std::string id = crypto::NewGuid();
    // From here the account is addressed by the uuid that the takeover returned, as _me still
    // holds the one from before it.
    _peer = ApiPeer(TextAt(moved.payload, "uuid"));
    ASSERT_EQ(_peer.Call("/card/favorite_conf.php", {{"card_id", favorite}}, id).code, kSuccess);
    EXPECT_EQ(_peer.Call("/card/favorite_conf.php", {{"card_id", favorite}, {"flg", 0}}, id).code, kConnectError);
}

TEST_F(RetriedCallTest, RepliesAreKeptForADayAndOnlyTheLastFewOfEachPlayer) {
    const auto kept = [&] {
        // COUNT(*) yields a row even when nothing matches, so the value can be dereferenced.
        return Server().With([&](Context& server) {
            return *server.db.Value("SELECT COUNT(*) FROM kept_reply WHERE own_id = ?", _me.ownId);
        });
    };
    // Twenty calls go past the limit of 16, so four replies must have been dropped.
    for (int call = 0; call < 20; ++call) ASSERT_EQ(Buy(crypto::NewGuid()).code, kSuccess);
    EXPECT_EQ(kept(), 16);

    const std::string id = crypto::NewGuid();
    ASSERT_EQ(Buy(id).code, kSuccess);
    // One second more than a day. The next purchase then leaves its own reply as the only one, the
    // reply to id being among those dropped.
    Server().AdvanceClock(24 * 60 * 60 + 1);
    const int64_t credits = Credits();
    ASSERT_EQ(Buy(crypto::NewGuid()).code, kSuccess);
    EXPECT_EQ(kept(), 1);
    ASSERT_EQ(Buy(id).code, kSuccess);
    // Both purchases since the balance was read are applied, at 100 each.
    EXPECT_EQ(Credits(), credits - 200) << "a day on, the same id is a new call";
}

TEST_F(RetriedCallTest, ARegistrationSentAgainGetsItsOneAccountWhoseSecretsTheStoredReplyDoesNotShow) {
    const std::string id = crypto::NewGuid();
    const ApiPeer stranger;
    const ApiPeer::Reply first = stranger.Call("/user/regist_conf.php", Json::object(), id);
    ASSERT_EQ(first.code, kSuccess) << Server().LastRefusal();
    const ApiPeer::Reply again = stranger.Call("/user/regist_conf.php", Json::object(), id);
    EXPECT_EQ(DumpJson(again.payload), DumpJson(first.payload));

    // A caller without an account has its reply stored under own_id 0.
    const std::string stored = DumpJson(
        Server().With([](Context& server) { return server.db.Rows("SELECT * FROM kept_reply WHERE own_id = 0"); }));
    // Without this check an empty result would pass the searches below, as nothing can be found in
    // it.
    ASSERT_NE(stored, "[]");
    // The call's id is looked for as well: neither it nor the account's secrets may stand in the
    // row as plain text.
    for (const std::string& secret : {TextAt(first.payload, "uuid"), TextAt(first.payload, "password"), id}) {
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace veltrune::server
