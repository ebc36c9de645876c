/*
 * Runs the client's master tables and purchase, crafting and quest requests against a test server,
 * then compares the client's own state with what the server lets through. A test first shapes the
 * server by replacing tables, moving the clock or editing the player's rows, and then logs in,
 * because the login is what brings those tables to the client. Client requests are queued and run
 * when Finish is called, so values are read only after it. Direct posts to the server check that
 * its rules hold without the client's help.
 */
#include "data/data_manager.h"
#include "data/master/banner_master.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/event_master.h"
#include "data/master/gacha_master.h"
#include "data/master/master_sets.h"
#include "data/master/quest_master.h"
#include "data/master/shop_masters.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_goods.h"
#include "framework/game_hooks.h"
#include "master_files.h"
#include "net/file_utils.h"
#include "server/player/player_tables.h"
#include "server/player/quests.h"
#include "server/player/starting_state.h"
#include "support/game_test.h"
#include "support/small_card_set.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Pack ids and card ids are counted separately, so the two 11s have nothing to do with each other.
constexpr uint32_t kPack = 11;
constexpr uint32_t kTicket = 1;
constexpr uint32_t kRainbowCard = 11;

class MasterRequestsTest : public GameTest {
protected:
    // The small card set goes in before the account is created, so that the veteran's starting
    // state is built on a server that already has it.
    MasterRequestsTest() {
        UseSmallCardSet(Server());
        _identity = Server().With([](server::Context& context) { return server::CreateVeteran(context); });
    }

    // The identity is handed to the fresh client before the request is queued, so that the client
    // comes in as the veteran and not as a new player.
    void LogIn() {
        Start("");
        DataManager::Instance().UpdateIdentity(_identity.ToJson());
        DataManager::Instance().RegistConfRequest();
        Finish();
    }
    // A failed ASSERT leaves only this function, so the calling test runs on after it.
    void Finish() { ASSERT_TRUE(FinishRequests()); }

    // The rows need to name only the columns that matter, since the game's own defaults go with
    // them. Call it before LogIn, or the client keeps the tables it has.
    void Serve(const std::string& dataName, std::string_view rows) {
        Server().With([&](server::Context& context) {
            context.Service<server::MasterData>().Replace(dataName, MasterDocumentWith(dataName, rows));
        });
    }

    // The call and the player live only as long as this function, so the callback must not keep a
    // reference to the player.
    void OnServer(const std::function<void(server::Player&)>& change) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), Json::object(), _identity.ownId};
            server::Player player(call);
            change(player);
        });
    }

    // Queues one purchase and runs it to its end. The callback writes to a local by reference,
    // which works because Finish comes before the return. If no response arrived, value() throws
    // instead of giving back an empty result. A campaignId of 0 buys outside any sale.
    GachaMasterValue::ConfResponse Buy(CardBoxBuyKind kind, uint32_t count, uint32_t campaignId = 0) {
        std::optional<GachaMasterValue::ConfResponse> result;
        GachaMaster::Instance().TryGetValue(kPack)->ConfRequest(kind, count, campaignId,
                                                                [&](uint32_t, const auto& response) {
                                                                    result = response;
                                                                    return true;
                                                                });
        Finish();
        return result.value();
    }

    // Posts as the veteran without going through the client, so the server has to refuse on its
    // own. The parameters are taken by value, and the uuid is added to that copy.
    void ExpectRefusal(const std::string& path, Json parameters) {
        parameters["uuid"] = _identity.uuid;
        EXPECT_THROW(Server().Post(path, parameters), server::Refusal) << parameters;
    }

    server::Identity _identity;
};

TEST_F(MasterRequestsTest, EachOccasionLoadsItsOwnTables) {
    LogIn();
    // Recording starts after the login, so that the login's own table requests are not counted.
    Server().RecordRequests();
    for (const Action& request :
         std::vector<Action>{[] { MasterSets::RequestBattle(false); }, [] { MasterSets::RequestBattle(true); },
                             MasterSets::RequestHome, MasterSets::RequestTutorial}) {
        request();
        Finish();
    }
    std::vector<size_t> batches;
    for (const auto& request : Server().Requests()) {
        // A list joins its table names with colons, so "a:b:c:d" counts as 4. The four calls make
        // six batches, so one call can be split over several requests.
        if (request.param.contains("list")) batches.push_back(Split(TextAt(request.param, "list"), ':').size());
    }
    EXPECT_THAT(batches, ElementsAre(4, 4, 4, 6, 1, 6));
}

TEST_F(MasterRequestsTest, CraftingCostsEtherAndStopsAtThreeCopies) {
    LogIn();
    const int ether = UserData::Instance().GetCardPoint();
    const auto card = CardMaster::Instance().TryGetValue(kRainbowCard);
    for (int i = 0; i < 2; ++i) card->CreateConfRequest([](uint32_t cardId) { return cardId == kRainbowCard; });
    Finish();

    // Two copies at 50 ether each. The player ends with three, so one was owned from the start.
    EXPECT_EQ(UserData::Instance().GetCardPoint(), ether - 100);
    EXPECT_EQ(UserCard::Instance().GetCardNum(kRainbowCard), 3u);
    // Reasons are flags that add up, so equality also tells that nothing but the limit stands in
    // the way.
    EXPECT_EQ(card->GetCannotCreateReason(), CardMasterValue::kUpLimit);
    ExpectRefusal("/card/create_conf.php", {{"card_id", kRainbowCard}});
    ExpectRefusal("/card/create_conf.php", {{"card_id", 12}});
}

TEST_F(MasterRequestsTest, PacksAreBoughtWithEachPaymentUntilALimit) {
    // A Wednesday afternoon, so that the week's sale does not end while the test runs.
    Server().SetNow(DateTime(2026, 12, 30, 15, 0, 0).ToUnixTime());
    LogIn();
    UserData& user = UserData::Instance();
    const int credits = user.GetGameMoneyPoint();
    const int diamonds = user.GetRealMoneyPoint();

    EXPECT_THAT(Buy(CardBoxBuyKind::kGame, 2).CardIdList(), ElementsAre(SizeIs(6), SizeIs(6)));
    // Two packs of six cards at 100 credits each.
    EXPECT_EQ(user.GetGameMoneyPoint(), credits - 200);

    // The id is kept now because the client stops showing it once the sale is used up: the lookup
    // then still gives a row, but with the id 0.
    const uint32_t campaign = GachaCampaignMaster::Instance().GetGachaCampaignData(kPack)->_gachaCampaignId;
    Buy(CardBoxBuyKind::kReal, 3, campaign);
    EXPECT_EQ(GachaCampaignMaster::Instance().GetGachaCampaignData(kPack)->_gachaCampaignId, 0u);
    EXPECT_TRUE(Buy(CardBoxBuyKind::kReal, 1, campaign).IsLimitOver());
    // Read after the refused fourth purchase, so 3 x 50 = 150 also shows that the refusal cost
    // nothing.
    EXPECT_EQ(user.GetRealMoneyPoint(), diamonds - 150);

    // Leaves exactly one ticket. Spending that one removes the item's row altogether and does not
    // leave a row with a count of 0.
    Buy(CardBoxBuyKind::kTicket, UserItem::Instance().TryGetValue(kTicket)->_num - 1);
    EXPECT_EQ(UserItem::Instance().TryGetValue(kTicket)->_num, 1u);
    Buy(CardBoxBuyKind::kTicket, 1);
    EXPECT_FALSE(UserItem::Instance().ContainsFromPrimaryKey(kTicket));
    ExpectRefusal("/gacha/conf.php", {{"gacha_id", kPack}, {"buy_num", 1}, {"kind", 3}, {"campaign_id", 0}});
}

TEST_F(MasterRequestsTest, APromisedRainbowArrivesWithItsBonus) {
    // Each rate puts its whole weight on the first entry, which takes chance out of the rarities.
    // The count of 3 is what places the rainbow in the third pack below.
    Serve("gacha_master",
          R"([{"gacha_id": 11, "rare_rate": "1:0:0:0", "rare_confirm_rate": "1:0:0:0", "highest_rare_cnt": 3}])");
    Serve("gacha_benefits_schedule_master", R"([{"gacha_id": 11, "reward": "2:50"}])");
    // The card is taken away before the login, so that it counts as new when the pack brings it.
    OnServer([](server::Player& player) { player.Erase(server::kUserCard, kRainbowCard); });
    LogIn();
    const int ether = UserData::Instance().GetCardPoint();

    const auto response = Buy(CardBoxBuyKind::kGame, 4);
    // Index 2 is the third of the four packs, and the promised card is the last in it.
    EXPECT_EQ(response.CardIdList().at(2).back(), kRainbowCard);
    EXPECT_THAT(response.NewCardIds(), ElementsAre(kRainbowCard));
    EXPECT_THAT(response.BenefitsContainer().value().sources, ElementsAre("2:50"));
    EXPECT_EQ(UserData::Instance().GetCardPoint(), ether + 50);
}

TEST_F(MasterRequestsTest, QuestsAreClearedAndReceivedOnce) {
    // Quest 3 differs from quest 1 only in its scene, which the story battle below does not meet.
    // Quest 4 has a special_id, so it is missing from the ordinary list and shows a progress of 1
    // out of 5 in the special one.
    Serve("quest_master", R"([{"quest_id": 1, "category": 2, "num1": 1, "reward": "1:10"},
        {"quest_id": 2, "category": 1, "num1": 1, "reward": "5:1:99"},
        {"quest_id": 3, "category": 2, "num1": 1, "scene": 2, "reward": "1:10"},
        {"quest_id": 4, "category": 1, "num1": 5, "special_id": 1, "reward": "1:10"}])");
    OnServer(
        [](server::Player& player) { server::Quests(player).RecordBattle(BattleKind::kStory, CardClass::kSev, true); });
    LogIn();
    const int credits = UserData::Instance().GetGameMoneyPoint();

    std::vector<QuestUserState> states;
    QuestMaster::GetListRequest([&](const auto& list) {
        for (const auto& entry : list) states.push_back(entry.GetState());
    });
    QuestMaster::GetSpecialListRequest([](const auto& list) { EXPECT_EQ(list.at(0).GetProgress(), 1u); });
    // Queued after the list request, so the list still shows quest 1 as cleared and not yet
    // received.
    QuestMaster::Instance().TryGetValue(1)->RecieveRequest(nullptr);
    Finish();
    EXPECT_THAT(states, ElementsAre(QuestUserState::kClear, QuestUserState::kClear, QuestUserState::kOrder));
    EXPECT_EQ(UserData::Instance().GetGameMoneyPoint(), credits + 10);
    // Quest 1 has already been received and quest 3 was never cleared, so the server refuses both.
    for (const int questId : {1, 3}) ExpectRefusal("/quest/recieve.php", {{"quest_id", questId}});

    Action closeNotice;
    std::string received;
    const auto openExcess =
        std::exchange(Hooks().openItemsExcess, [&](const Json&, Action onEnd, bool) { closeNotice = onEnd; });
    QuestMaster::AllRecieveRequest([&](const std::string& format) { received = format; }, false);
    Finish();
    Hooks().openItemsExcess = openExcess;
    // The receipt is held back until the notice is closed.
    EXPECT_EQ(received, "");
    Call(closeNotice);
    // Only what fitted under the limit is told as received.
    EXPECT_EQ(received, "5:1:94");
    // Quest 2 offers 99 tickets and 94 fitted, so the player held 5 before.
    EXPECT_EQ(UserItem::Instance().TryGetValue(kTicket)->_num, 99u);
}

TEST_F(MasterRequestsTest, ADailyQuestIsSwappedOnceADayAndPaysIntoThePresentBox) {
    // Four quests for three places leave one to swap in.
    Serve("daily_quest_master", R"([{"quest_id": 1, "category": 1, "num1": 1, "reward": "1:10"},
        {"quest_id": 2, "category": 1, "num1": 1, "reward": "1:10"}, {"quest_id": 3, "category": 1, "num1": 1, "reward": "1:10"},
        {"quest_id": 4, "category": 1, "num1": 1, "reward": "1:10"}])");
    LogIn();
    std::vector<uint32_t> firstQuests;
    std::vector<DateTime> swapDates;
    const auto note = [&](const std::vector<DailyQuestMaster::QuestListValue>& list, DateTime nextDate) {
        firstQuests.push_back(list.at(0).GetQuestID());
        swapDates.push_back(nextDate);
    };
    DailyQuestMaster::GetListRequest(note);
    DailyQuestMaster::ChangeRequest(1, note);
    Finish();
    EXPECT_NE(firstQuests.at(0), firstQuests.at(1));
    // The first call gives the date before the swap and the second the date after it, exactly one
    // day later.
    EXPECT_EQ(swapDates.at(0).AddDays(1), swapDates.at(1));
    // Another quest's id does not help, because the day's one swap is spent.
    ExpectRefusal("/quest/daily_quest_change.php", {{"id", 2}});

    OnServer([](server::Player& player) {
        const size_t presents = player.Rows(server::kUserPresent).size();
        for (int i = 0; i < 2; ++i) server::Quests(player).RecordBattle(BattleKind::kCasual, CardClass::kRud, false);
        // The first battle completes the three running quests, and the second pays nothing more.
        EXPECT_EQ(player.Rows(server::kUserPresent).size(), presents + 3);
    });
}

TEST_F(MasterRequestsTest, AHalfPriceSaleIsRenewedEachWeekWithPurchasesOfItsOwn) {
    // A login makes the tables anew.
    const auto sale = [] { return GachaCampaignMaster::Instance().GetGachaCampaignData(kPack); };
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    Server().SetNow(wednesday.ToUnixTime());
    LogIn();
    const uint32_t campaign = sale()->_gachaCampaignId;
    // An id of 0 means no sale, and the purchases below would then prove nothing about its limit.
    ASSERT_NE(campaign, 0u);
    EXPECT_EQ(sale()->_endDate.ToString(), "2027-01-04 04:59:59");
    Buy(CardBoxBuyKind::kReal, 3, campaign);
    EXPECT_EQ(sale()->_gachaCampaignId, 0u) << "used up this week";
    EXPECT_TRUE(Buy(CardBoxBuyKind::kReal, 1, campaign).IsLimitOver());

    // The next Monday at 05:00 the sale starts again, and so does the count.
    Server().SetNow(DateTime(2027, 1, 4, 5, 0, 0).ToUnixTime());
    LogIn();
    // The id is the same every week, so the purchases have to be told apart by their week and not
    // by the campaign.
    ASSERT_EQ(sale()->_gachaCampaignId, campaign);
    EXPECT_EQ(sale()->_endDate.ToString(), "2027-01-11 04:59:59");
    const int diamonds = UserData::Instance().GetRealMoneyPoint();
    EXPECT_FALSE(Buy(CardBoxBuyKind::kReal, 3, campaign).IsLimitOver());
    EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), diamonds - 150);
    EXPECT_TRUE(Buy(CardBoxBuyKind::kReal, 1, campaign).IsLimitOver());
}

TEST_F(MasterRequestsTest, ASaleUsedUpBeforeItWasRenewedWeeklyIsOfferedAgain) {
    Server().SetNow(DateTime(2026, 12, 30, 15, 0, 0).ToUnixTime());
    // Three bought when the count was kept for good.
    OnServer([](server::Player& player) {
        // The date lies far ahead, so merely asking whether the record is older than this week
        // would still count these three.
        player.Set(server::kUserGachaCampaign, {1, kPack}, {{"buy_cnt", 3}, {"update_date", "2099-12-31 23:59:59"}});
    });
    LogIn();
    const uint32_t campaign = GachaCampaignMaster::Instance().GetGachaCampaignData(kPack)->_gachaCampaignId;
    // The planted row is keyed by campaign 1, so it bears on this test only if the sale on offer
    // has that id.
    ASSERT_EQ(campaign, 1u);
    EXPECT_FALSE(Buy(CardBoxBuyKind::kReal, 3, campaign).IsLimitOver());
    EXPECT_TRUE(Buy(CardBoxBuyKind::kReal, 1, campaign).IsLimitOver());
}

TEST_F(MasterRequestsTest, PeriodsEndForAllButDebugUsers) {
    Serve("event_master", R"([{"event_id": 1, "end_date": "2031-01-01 00:00:00"}])");
    Serve("banner_master",
          R"([{"banner_id": 1, "end_date": "2031-01-01 00:00:00"}, {"banner_id": 2, "webview_flg": 1}])");
    Serve("deck_shop_master", R"([{"item_id": 1, "end_date": "2031-01-01 00:00:00"}])");
    const auto openThings = [] {
        return std::array{EventMaster::Instance().IsOpenEvent(1),
                          BannerMaster::Instance().GetNowBannerList().size() == 1,
                          DeckShopMaster::Instance().IsShopOpen(), EventMaster::Instance().GetOpenEventID() == 1};
    };
    Server().SetNow(DateTime(2030, 12, 31).ToUnixTime());
    LogIn();
    EXPECT_THAT(openThings(), ElementsAre(true, true, true, true));

    // This is the end date itself, and it already counts as closed.
    Server().SetNow(DateTime(2031, 1, 1).ToUnixTime());
    LogIn();
    EXPECT_THAT(openThings(), ElementsAre(false, false, false, false));
    // Changed on the client alone, without a new login. A debug user sees ended things as open,
    // yet GetOpenEventID still does not name the ended event.
    UserData::Instance().GetValue()->_state = UserState::kDebug;
    EXPECT_THAT(openThings(), ElementsAre(true, true, true, false));
}

TEST_F(MasterRequestsTest, ShopsListSetsFirstAndSoldOutDecksLast) {
    // Item 3 is the only set, so it comes first. Item 4 is left out although its sleeve is also
    // part of item 3.
    Serve("sleeve_shop_master", R"([{"item_id": 1, "sleeve_ids": 1301}, {"item_id": 2, "sleeve_ids": 1101},
        {"item_id": 3, "sleeve_ids": [1001, 1501]}, {"item_id": 4, "sleeve_ids": 1001}])");
    Serve("deck_shop_master",
          R"([{"item_id": 1, "limited": 1}, {"item_id": 2, "sort_id": 2}, {"item_id": 3, "sort_id": 1}])");
    OnServer([](server::Player& player) {
        // Both decks were bought once, but only item 1 has a limit, so only it is sold out and
        // goes last. Among the others, sort_id 1 puts item 3 before item 2.
        for (const int itemId : {1, 3}) player.Set(server::kUserDeckShop, itemId, {{"count", 1}});
    });
    LogIn();
    const auto idsOf = [](const auto& items) {
        std::vector<uint32_t> ids;
        for (const auto& item : items) ids.push_back(item->_itemId);
        return ids;
    };
    EXPECT_THAT(idsOf(SleeveShopMaster::Instance().GetOpenItems(true)), ElementsAre(3, 2, 1));
    EXPECT_THAT(idsOf(DeckShopMaster::Instance().GetOpenItems(true)), ElementsAre(3, 2, 1));
}

TEST_F(MasterRequestsTest, ASkinIsNewOnlyOnceEvenWithADamagedRecord) {
    LogIn();
    constexpr auto kData = FileUtils::FileType::kData;
    const auto skin = LeaderSkinMaster::Instance().TryGetValue(101);
    // The check also records the skin as seen, which is why the file ends with 101 straight after
    // it.
    EXPECT_FALSE(skin->CheckViewedSkin());
    EXPECT_EQ(FileUtils::Load(skin->kViewedSkinFileName, kData), "100:200:300:400:500:101");

    // A part that is no number and two empty ones. The skin counts as new once more, and that
    // check writes a record the next one can read.
    FileUtils::Save(skin->kViewedSkinFileName, "x::", kData);
    EXPECT_FALSE(skin->CheckViewedSkin());
    EXPECT_TRUE(skin->CheckViewedSkin());
}

}  // namespace
}  // namespace veltrune
