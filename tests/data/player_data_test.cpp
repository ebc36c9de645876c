/*
 * Follows a player's data through logins and restarts: the cached tables, the identity, the
 * options, and what selling, presents and friends change. Each LogIn starts the client afresh, so
 * whatever still holds after a second one came from its files or from the server and not from
 * memory. The server records its requests from the start, and the tests read from that record
 * which tables were really sent and which the client already had.
 */
#include "data/data_manager.h"
#include "data/data_table_cache.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "data/option_data.h"
#include "data/time_utils.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_friend.h"
#include "data/user/user_goods.h"
#include "data/user/user_present.h"
#include "engine/base/log.h"
#include "framework/game_hooks.h"
#include "net/file_utils.h"
#include "net/http_manager.h"
#include "server/player/starting_state.h"
#include "support/game_test.h"
#include "support/small_card_set.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kMasterPath[] = "/base/master/get_master_data.php";
constexpr auto kData = FileUtils::FileType::kData;

class PlayerDataTest : public GameTest {
protected:
    PlayerDataTest() {
        UseSmallCardSet(Server());
        Server().RecordRequests();
    }

    /// Starts the client afresh and logs in.
    void LogIn() {
        Start("");
        // Marks where this login's requests begin, so that TablesSent leaves out earlier logins.
        _firstRequest = Server().Requests().size();
        DataManager::Instance().RegistConfRequest();
        Finish();
    }
    void Finish() { ASSERT_TRUE(FinishRequests()); }

    /// The master tables that the last login did not take from its cache.
    std::vector<std::string> TablesSent() {
        std::vector<std::string> names;
        // Kept in a local, because the span below only points into it.
        const auto requests = Server().Requests();
        for (const auto& request : std::span(requests).subspan(_firstRequest)) {
            if (request.path != kMasterPath) continue;
            for (const auto& [name, entry] : request.reply.items()) {
                // The reply has an entry for each table, and one that the client may take from its
                // cache says so instead of bringing rows.
                if (!Contains(TextOf(entry), "use_cache")) names.push_back(name);
            }
        }
        return names;
    }

    // Looked up on each call, since a login replaces the tables and a kept pointer would show the
    // old deck.
    static UserDeckValue::Ptr FirstDeck() { return UserDeck::Instance().GetValueFromPrimaryKey(1); }

    // Index into the server's recorded requests, set by LogIn.
    size_t _firstRequest = 0;
};

TEST_F(PlayerDataTest, RegistersOnceAndThenFetchesOnlyWhatChanged) {
    LogIn();
    std::vector<size_t> batches;
    for (const auto& request : Server().Requests()) {
        if (request.param.contains("list")) batches.push_back(Split(TextAt(request.param, "list"), ':').size());
    }
    // The first ten batches hold 9 x 4 + 6 = 42 names, the number of tables that were sent.
    EXPECT_THAT(batches, ElementsAre(4, 4, 4, 4, 4, 4, 4, 4, 4, 6, 5, 5, 5, 7));
    EXPECT_EQ(TablesSent().size(), 42u);
    EXPECT_TRUE(FirstDeck()->IsUseBattle());
    EXPECT_EQ(UserTransfer::Instance().GetValue()->_pass, DataManager::Instance().GetPassword());
    const uint32_t ownId = DataManager::Instance().GetOwnId();

    LogIn();
    EXPECT_EQ(UserData::Instance().GetValue()->_ownId, ownId);
    EXPECT_THAT(TablesSent(), IsEmpty());
    // Nothing was sent, so these cards were read from the cache.
    EXPECT_EQ(CardMaster::Instance().GetValue().size(), 12u);

    // Only this table changes on the server, and only it may be sent again. Its being empty is a
    // valid state and no failure.
    Server().With(
        [](server::Context& context) { context.Service<server::MasterData>().Replace("item_master", Json::object()); });
    LogIn();
    EXPECT_THAT(TablesSent(), ElementsAre("item_master"));
    EXPECT_TRUE(ItemMaster::Instance().GetValue().empty());
}

TEST_F(PlayerDataTest, TheTablesOfALogInFollowOneAnotherWithoutWaitingForAFrameEach) {
    // Each frame waits here for whatever the workers have under way, so a call that waits for the next frame to be
    // handed on shows as a frame of its own.
    for (const bool isCached : {false, true}) {
        Start("");
        DataManager::Instance().RegistConfRequest();
        int frames = 0;
        // Steps by hand to count the frames, and gives up at 100 so that a stuck request fails the
        // test instead of hanging it.
        for (; HttpManager::Instance().IsProc() && frames < 100; ++frames) Step();
        EXPECT_TRUE(HttpManager::Instance().IsWait()) << isCached;
        // The log-in's own reply, which its handler takes on the main thread, and then all the tables.
        EXPECT_LE(frames, 2) << (isCached ? "from the cache" : "afresh");
    }
}

TEST_F(PlayerDataTest, ReplacesDamagedFiles) {
    LogIn();
    FileUtils::Save("/DataTable/card_master.dat", "not a cache", kData);
    Json forged = DataTableCache::GetCacheData("mat_master").value();
    // Only one field changes, so the file can still be read and has to be rejected for its
    // content.
    forged["r"] = "e30=";
    DataTableCache::SaveCacheData("mat_master", forged);
    // Cut off in the middle of a value. The options then fall back on their defaults, with the
    // sound on.
    FileUtils::Save(OptionData::kFileName, "{\"Sound\": fal", kData);

    LogIn();
    EXPECT_THAT(TablesSent(), ElementsAre("card_master", "mat_master"));
    EXPECT_FALSE(MatMaster::Instance().GetValue().empty());
    EXPECT_TRUE(OptionData::Instance().IsSound());

    FileUtils::Save(DataTableCache::kUpdateTimeListFilePath, "[", kData);
    LogIn();
    // The table files are intact, but without the list of their times none of them is used.
    EXPECT_EQ(TablesSent().size(), 42u);
}

TEST_F(PlayerDataTest, FailsOnAForgedTableOrHalfAnIdentity) {
    Start("");
    // The reply carries no password, so the login has to fail.
    Server().Inject("/user/regist_conf.php",
                    server::Fault::Payload({{"own_id", "1"}, {"uuid", "u"}, {"player_id", "p"}}));
    DataManager::Instance().RegistConfRequest();
    EXPECT_FALSE(FinishRequests());

    Start("");
    // Nothing of the incomplete identity was kept, or the client would no longer count as new.
    EXPECT_TRUE(DataManager::Instance().IsNewBie());
    Server().Inject(kMasterPath, server::Fault::Payload({{"card_master", R"({"r": "e30=", "h": "e30="})"}}));
    DataManager::Instance().RegistConfRequest();
    EXPECT_FALSE(FinishRequests());
    // A rejected table must not reach the cache, where the next login would find it.
    EXPECT_FALSE(DataTableCache::IsExists("card_master"));
    // The failures above are intended, so the errors they logged are cleared away.
    Log::TakeErrors();
}

TEST_F(PlayerDataTest, SalesNamesAndPresentsChangeTheTablesForGood) {
    LogIn();
    int sold = 0;
    for (int copy = 0; copy < 3; ++copy) {
        UserCard::Instance().GetValueFromPrimaryKey(1)->SellConfRequest([&](uint32_t) { ++sold; });
    }
    FirstDeck()->UpdateDeckNameRequest("改名", {});
    UserPresent::Instance().GetListRequest(false, {});
    Finish();
    EXPECT_EQ(sold, 3);
    ASSERT_EQ(UserPresent::Instance().GetValue().size(), 3u);
    UserPresent::Instance().GetAllRequest({});
    Finish();

    // Run twice: first on what the client made of the replies, then after a restart on what the
    // server kept. The sold copies are gone from the deck as well as from the collection.
    const auto expectChanges = [] {
        EXPECT_FALSE(UserCard::Instance().ContainsFromPrimaryKey(1));
        EXPECT_EQ(FirstDeck()->GetBattleCardIds().size(), 27u);
        EXPECT_EQ(FirstDeck()->_name, "改名");
        EXPECT_EQ(UserData::Instance().GetCardPoint(), 230);
        EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), 300);
        EXPECT_TRUE(UserSleeve::Instance().ContainsFromPrimaryKey(1002));
    };
    expectChanges();
    LogIn();
    expectChanges();
}

TEST_F(PlayerDataTest, BefriendsASecondPlayer) {
    LogIn();
    const auto other = Server().With([](server::Context& context) { return CreateVeteran(context, "相手"); });
    UserFriend& friends = UserFriend::Instance();
    // The application is queued from within the search's callback, and the one Finish below runs
    // both.
    friends.SearchUser(other.playerId,
                       [&](FriendResponseCode, auto found) { friends.ApplyRequest(found.value()._ownId, {}); });
    Finish();
    // The other player has no client here, so the acceptance is posted in their name.
    Server().Post("/friend/accept_conf.php",
                  {{"uuid", other.uuid}, {"friend_own_id", DataManager::Instance().GetOwnId()}});

    std::vector<UserFriend::FriendValue> list;
    friends.GetFriendListRequest([&](auto entries) { list = entries; }, FriendAcceptFlg::kOk);
    Finish();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]._name, "相手");

    // A login that seems to lie ahead counts as being online. 86000 seconds are 23.9 hours and are
    // cut to 23, and 99999999 seconds, over 1157 days, stop at 90. Each value leaves room for the
    // clock to move on a little during the test.
    const std::pair<int64_t, const char*> cases[] = {{-5, "ログイン中"},
                                                     {70, "最終ログイン：1分前"},
                                                     {86000, "最終ログイン：23時間前"},
                                                     {99999999, "最終ログイン：90日前"}};
    for (const auto& [elapsed, text] : cases) {
        list[0]._loginDate = DateTime::FromUnixTime(TimeUtils::NowUnixTime() - elapsed);
        EXPECT_EQ(list[0].MakeLoginDateView(), text);
    }
}

TEST_F(PlayerDataTest, ASecondDeviceTakesTheAccountOver) {
    LogIn();
    // Copied before the device changes, because DataManager then answers for the second device's
    // account.
    const uint32_t ownId = DataManager::Instance().GetOwnId();
    const std::string playerId = DataManager::Instance().GetPlayerId();
    const std::string password = DataManager::Instance().GetPassword();

    UseDevice("second");
    // Gives the second device an account of its own, which the transfer has to replace.
    LogIn();
    Hooks().openTransferEnd = [] {};  // There is no screen to show it on.
    DataManager::Instance().UserTransferRequest(playerId, password, {});
    Finish();
    LogIn();
    EXPECT_EQ(UserData::Instance().GetValue()->_ownId, ownId);
    EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
}

TEST_F(PlayerDataTest, OptionsSurviveARestartAndAResetReachesTheServer) {
    LogIn();
    EXPECT_FALSE(OptionData::Instance().IsEffect());
    OptionData::Instance().SetBGMVolume(0.3f);
    OptionData::Instance().SetSound(false);
    OptionData::Instance().SetPush(false);
    OptionData::Instance().SaveOptionAndSetting();
    Finish();

    LogIn();
    // With the sound off the volume reads as 0, but the 0.3 is still stored and returns once the
    // sound is on.
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), 0.0f);
    EXPECT_FALSE(OptionData::Instance().IsPush());
    OptionData::Instance().SetSound(true);
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), 0.3f);
    OptionData::Instance().CreateDefaultOptionData(true);
    OptionData::Instance().SaveOptionAndSetting();
    Finish();

    // Only a new start shows that the reset was saved and did not just change the options in
    // memory.
    LogIn();
    EXPECT_EQ(OptionData::Instance().GetBGMVolume(), OptionData::kDefaultVolume);
    EXPECT_TRUE(OptionData::Instance().IsPush());
}

}  // namespace
}  // namespace veltrune
