/*
 * Plays the battle page of the home screen and what opens from it: login bonuses, notices, the
 * season, quests, presents, friends, banners and the information pages. A test first shapes the
 * server, by moving its clock, changing the player's rows or injecting a reply, and then works the
 * screen by the names of its objects. The client learns of such a change only when it asks again,
 * so the order is change, then reload or relaunch, then look. Waits stand between the taps because
 * pages slide and replies take frames to arrive.
 */
#include "data/data_table_cache.h"
#include "engine/ui/html_view.h"
#include "scenes/home/home_journey.h"
#include "server/player/player_tables.h"
#include "server/player/quests.h"
#include "server/player/rewards.h"
#include "support/scroll_bar_placement.h"

namespace veltrune {
namespace {

class BattleMenuTest : public HomeJourneyTest {
protected:
    /// Closing a popup asks for the battle menu again.
    void ReloadMenu() {
        Tap("PresentButton");
        Tap("PresentBoxPopup/Popup/CloseButton");
        WaitGone("PresentBoxPopup");
    }

    /// Comes home again, past the bonuses of a new day.
    void ComeBack() {
        Relaunch();
        for (const char* popup : {"CampaignLoginBonusPopup", "LoginBonusPopup"}) {
            // The screen must be at rest before the search, or a popup still on its way would be
            // taken for absent. A popup that does not come is passed over, so this also serves a
            // second return on the same day.
            WaitIdle();
            if (!Find(popup)) continue;
            WaitObject("ClosePanel/CloseButton");
            Tap("ClosePanel/CloseButton");
            WaitGone(popup);
        }
    }

    static int Money() { return UserData::Instance().GetGameMoneyPoint(); }
};

// A game left running across the turn of the day used to keep the day's tables and periods until its next start.
TEST_F(BattleMenuTest, ANewDaySendsTheGameToTheTitleWhoseLoginBringsTheBonusesInOrderAndOnce) {
    const int before = Money();
    // The clock moves while the game is running, so the client still holds yesterday's login when
    // it next asks the server, here for the list of presents.
    Server().AdvanceClock(DateTime::kSecondsPerDay);
    Tap("PresentButton");
    WaitText("日付が更新されました｡\nタイトルへ戻ります｡");
    Look("new-day");
    // The refused request leaves an error, and the test names it as one that belongs here.
    ExpectErrors("get_list.php failed with return code 6");
    Tap("Popup/CloseButton");
    WaitScene("TitleScene");
    Tap("TouchField");
    GoOnToHome();
    for (const char* popup : {"CampaignLoginBonusPopup", "LoginBonusPopup"}) {
        WaitObject(popup);
        Frames(50);
        // `Snap` and not `Look`: `Look` would first wait for the screen to come to rest, while
        // this picture is taken 50 frames after the calendar appears.
        Snap("calendar");
        WaitObject("ClosePanel/CloseButton");
        Look("bonus");
        Tap("ClosePanel/CloseButton");
        WaitGone(popup);
    }
    // Both bonuses together bring 200. A bonus paid a second time would show here as a larger sum.
    EXPECT_EQ(Money(), before + 200);

    // The menu is asked for once more on the same day, and no calendar may follow.
    ReloadMenu();
    WaitIdle();
    EXPECT_FALSE(Find("LoginBonusPopup"));
}

TEST_F(BattleMenuTest, TheNoticeIsReportedAndAMaintenanceCanBeDismissed) {
    // The reply has no normal quest to receive but a special one, a maintenance date, and a notice
    // whose body holds `#n`, the server's mark for a line break: "上#n下" is shown on two lines.
    Json menu = Json::parse(R"({"is_friend": 1, "is_info": 1, "is_present": 1, "startup_id": 1, "is_quest": 0,
        "is_sp_quest": 1, "is_sp_open": 0, "daily_campaign": 0, "is_login_bonus": 0,
        "mainte_notice_date": "2025-03-02 04:05:00",
        "startup_info": [{"info_id": 1, "info_type": 1, "banner_id": 2, "title": "題", "body_text": "上#n下"}]})");
    // Injected before the reload, since it is the reload that makes the client ask for the menu.
    Server().Inject("/home/get_battle_menu.php", server::Fault::Payload(menu));
    ReloadMenu();
    WaitText("上\n下");
    Look("notice");
    Tap("StartupPopup/Popup/CloseButton");
    WaitGone("StartupPopup");
    Look("top");
    // `is_quest` is 0 here, so `is_sp_quest` alone has to light the icon.
    EXPECT_TRUE(Find("QuestButton/Icon")->IsActiveSelf());

    // With a maintenance announced, the button shows the notice first. The back key dismisses it
    // and stays on the top page, so the button can be tapped again; the notice's own close button
    // goes on to the versus page.
    Tap("MultiButton");
    WaitText("2025/03/02(日) 04:05");
    Look("maintenance");
    Back();
    WaitGone("MainteNoticePopup");
    Frames(45);
    Tap("MultiButton");
    Tap("MainteNoticePopup/Popup/CloseButton");
    WaitText("今シーズン勝利数/0勝　次の報酬まであと1勝");
    Look("versus");
    Tap("SeasonRewardButton");
    Look("season");
    Tap("ReturnButton");
    Tap("VersusUI/BackButton");
    Tap("Banner/RightArrow");
}

TEST_F(BattleMenuTest, TheSeasonShownIsTheFourWeeksThatHoldTheServersDayAndRollsOver) {
    // Ends on the page where it began, so it can be called again for the next season. The return
    // home comes first because the client has to log in under the clock just set.
    const auto seasonShown = [this](std::string_view name) {
        ComeBack();
        Tap("MultiButton");
        Tap("SeasonRewardButton");
        Look(name);
        const std::string period = Text("SeasonRewardPopup/Popup/SeasonView/TimeLabel");
        Tap("ReturnButton");
        Tap("VersusUI/BackButton");
        return period;
    };
    // The update time the device has noted for the season table, which tells whether it fetched
    // that table again.
    const auto cachedAs = [] { return TextAt(DataTableCache::GetUpdateTimeList(), "season_master"); };
    // This Wednesday lies in the season that began on Monday the 28th at 05:00 and ends 28 days
    // later, less one second. 28 days on it is the 27th of January, two days into the next season.
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    Server().SetNow(wednesday.ToUnixTime());
    EXPECT_EQ(seasonShown("season"), "2026/12/28 05:00:00〜2027/01/25 04:59:59");
    const std::string cached = cachedAs();
    // The device keeps the tables it has; the new season reaches it all the same.
    Server().SetNow(wednesday.AddDays(28).ToUnixTime());
    EXPECT_EQ(seasonShown("next-season"), "2027/01/25 05:00:00〜2027/02/22 04:59:59");
    EXPECT_NE(cachedAs(), cached);
    // Without this, a first reading that found no entry at all would also differ from the second
    // one and let the comparison above pass.
    EXPECT_FALSE(cached.empty());
}

TEST_F(BattleMenuTest, ReceivesQuestsAndSwapsADailyOne) {
    // The deeds are written before the popup opens, because it asks the server for its list when
    // it opens. They complete several normal quests, enough to receive one alone and the rest
    // together.
    Arrange([](server::Player& player) {
        server::Quests quests(player);
        quests.Record(server::QuestCategory::kPacks, 100);
        quests.Record(server::QuestCategory::kCrafts, 100);
    });
    Tap("QuestButton");
    Frames(60);
    Look("daily");
    // No bare "-- : --": while a quest may be changed, the line says so; after the change it counts down to the next.
    EXPECT_EQ(Text("UpdateTime/Caption"), "クエストを1つ変更できます");
    EXPECT_EQ(Text("UpdateTime/Value"), "");
    Tap("NormalFrame/Button");
    Tap("OKButton");
    WaitUntil([] { return Text("UpdateTime/Caption") == "次に変更できるまで"; }, "the countdown");
    // The time left is shown either as hours and minutes or, when it is longer, as a number of
    // days, so both forms are accepted.
    EXPECT_THAT(Text("UpdateTime/Value"), testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]|[0-9]+日"));
    Look("daily-changed");

    Tap("Tabs/Special");
    Look("special");
    Tap("Tabs/Normal");
    Look("normal");
    const int cleared = Parse(Text("Normal/Number/Value"));
    // At least two are needed: the first is received by its own button, and the button for all
    // must still find something.
    ASSERT_GT(cleared, 1);
    Tap("QuestTableCell0/Frame/Button");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitUntil([&] { return Parse(Text("Normal/Number/Value")) == cleared - 1; }, "one quest less");
    // The ether left to receive does not fit: what is lost is told before the receipt.
    Arrange([](server::Player& player) {
        // Leaves room for 10 ether, less than the remaining rewards hold. The balance checked at
        // the end is therefore the limit itself, not the sum of the rewards.
        player.Set(server::kUserData, {}, {{"card_point", SettingMax::kUserEther - 10}});
    });
    Tap("Normal/AllButton");
    WaitObject("ItemsExcessPopup");
    Look("overflow");
    EXPECT_THAT(Text("ItemsExcessPopup/Popup/Label"), testing::HasSubstr("エーテル×"));
    // The receipt must wait until the message about the excess is closed.
    EXPECT_FALSE(Find("PresentRecievePopup"));
    Tap("ItemsExcessPopup/Popup/CloseButton");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitUntil([] { return Text("Normal/Number/Value") == "0"; }, "no quest left");
    EXPECT_EQ(UserData::Instance().GetCardPoint(), SettingMax::kUserEther);
    WaitIdle();
    // A tap on another tab of the footer closes the quest popup as well.
    Tap("Footer/Base/Book");
    WaitGone("QuestPopup");
}

// The scroll bars stood beside the lists, but each at a place of its own making rather than at the one from which its
// page is laid out.
TEST_F(BattleMenuTest, EveryListOfQuestsAndPresentsHasItsScrollBarAtItsRightEdge) {
    // Seven presents are sent so that the list surely reaches the cell with index 6, which is
    // waited for below.
    Arrange([](server::Player& player) { server::SendPresents(player, "1:100,2:5,1:20,1:3,1:4,1:5,1:6", "お祝い"); });
    const auto expectBar = [this](std::string_view page, Vec3 local) {
        SCOPED_TRACE(page);
        const std::string path = fmt::format("Values/{}/TableView", page);
        // The page's table may come some frames after the tab is tapped, so both the object and
        // its component are waited for before they are used.
        WaitUntil([&] { return Find(path) && Find(path)->GetComponent<CommonTableView>(); }, path);
        ExpectScrollBarBeside(*Find(path)->GetComponent<CommonTableView>(), local);
    };
    Tap("QuestButton");
    WaitObject("DailyQuestTableCell0");
    Frames(60);
    expectBar("Daily", {16, -100, 0});
    for (const char* page : {"Normal", "Special"}) {
        Tap(fmt::format("Tabs/{}", page));
        Frames(60);
        Look(page);
        expectBar(page, {16, -100, 0});
    }
    Tap("QuestPopup/Popup/CloseButton");
    WaitGone("QuestPopup");

    WaitIdle();
    Tap("PresentButton");
    WaitObject("PresentBoxTableCell6");
    Frames(60);
    Look("presents");
    expectBar("List", {0, -50, 0});
    // One present is received so that the history has an entry to list.
    Tap("PresentBoxTableCell0");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitGone("PresentRecievePopup");
    WaitIdle();
    Tap("Tabs/History");
    Frames(60);
    expectBar("History", {0, -125, 0});
}

TEST_F(BattleMenuTest, TheFestivalsSpecialQuestsAreDoneOnceInEachOfItsRounds) {
    // Pages of the other tabs may exist while hidden, so finding an object is not enough; it and
    // its parents must be active.
    const auto shown = [](const std::string& path) {
        const Ref<Object> object = Find(path);
        return object && object->IsActiveInHierarchy();
    };
    // Five won event battles complete all three special quests of a round, the three that
    // `receiveAll` waits for.
    const auto winEventBattles = [this] {
        Arrange([](server::Player& player) {
            server::Quests quests(player);
            for (int win = 0; win < 5; ++win) quests.RecordBattle(BattleKind::kEvent, CardClass::kSev, true);
        });
    };
    const auto openSpecialQuests = [this, shown] {
        Tap("QuestButton");
        WaitObject("DailyQuestTableCell0");
        WaitIdle();
        Tap("Tabs/Special");
        WaitUntil([&] { return shown("Popup/Values/Special"); }, "the special quests");
    };
    const auto receiveAll = [this, shown] {
        // `shown` is asked first because the text can be read only once the label exists.
        WaitUntil([&] { return shown("Special/Number/Value") && Text("Special/Number/Value") == "3"; },
                  "three rewards to receive");
        WaitIdle();
        Tap("Special/AllButton");
        Tap("PresentRecievePopup/Popup/CloseButton");
        WaitUntil([] { return Text("Special/Number/Value") == "0"; }, "every reward received");
        WaitGone("SpecialQuestTableCell0");
    };
    const auto closeQuests = [this] {
        WaitIdle();
        Tap("QuestPopup/Popup/CloseButton");
        WaitGone("QuestPopup");
    };
    // Dead means two things: a tap leaves the daily page, the first to open, in place, and the
    // label is grey. The 30 frames give a page change time to show itself if there were one.
    const auto specialTabIsDead = [this, shown] {
        Tap("QuestButton");
        WaitObject("DailyQuestTableCell0");
        Tap("Tabs/Special");
        WaitIdle();
        Frames(30);
        return shown("Popup/Values/Daily") &&
               Find("Tabs/Special/Label")->GetComponent<Label>()->GetColor() == Color::Hex(0x787878);
    };

    const auto comeBackOn = [this](DateTime day) {
        Server().SetNow(day.ToUnixTime());
        ComeBack();
    };

    // A Wednesday of one round of 星降る祭, and one of the next.
    const DateTime wednesday(2026, 12, 30, 15, 0, 0);
    // Two weeks on is a Wednesday again, in the round that follows. Four days on, used below, is
    // still within the first round.
    const DateTime nextRound = wednesday.AddDays(14);
    Server().SetNow(wednesday.ToUnixTime());
    winEventBattles();
    ComeBack();
    // Read after the return home, because login bonuses paid on the way would otherwise be counted
    // in with the quests' 200.
    int money = Money();
    openSpecialQuests();
    receiveAll();
    EXPECT_EQ(Money(), money + 200);
    closeQuests();

    // Done for the rest of the round, however often the player comes back.
    comeBackOn(wednesday.AddDays(4));
    EXPECT_TRUE(specialTabIsDead()) << "nothing left to do in this round";
    closeQuests();

    // The next round offers them again from the start, and gives their rewards again.
    comeBackOn(nextRound);
    openSpecialQuests();
    WaitObject("SpecialQuestTableCell2");
    Look("next-round");
    EXPECT_EQ(Text("Special/Number/Value"), "0");
    // Each quest starts from nothing: progress 0, no mark of completion and no button to receive
    // it.
    for (int cell = 0; cell < 3; ++cell) {
        const std::string frame = fmt::format("SpecialQuestTableCell{}/Frame/", cell);
        EXPECT_EQ(Text(frame + "Label/ProgressLabel"), "0") << frame;
        EXPECT_FALSE(shown(frame + "CompleteIcon")) << frame;
        EXPECT_FALSE(shown(frame + "Button")) << frame;
    }
    winEventBattles();
    // The battles were won on the server while the popup was open. Leaving the special page and
    // coming back lets it show them.
    Tap("Tabs/Normal");
    WaitUntil([&] { return shown("Popup/Values/Normal"); }, "the normal quests");
    WaitIdle();
    Tap("Tabs/Special");
    // Taken anew, as the days in between brought money of their own.
    money = Money();
    receiveAll();
    EXPECT_EQ(Money(), money + 200);
    closeQuests();

    comeBackOn(nextRound.AddDays(1));
    EXPECT_TRUE(specialTabIsDead()) << "once in a round";
}

TEST_F(BattleMenuTest, WhileSpecialQuestsAreClosedTheirTabIsGreyAndDead) {
    const Json menu = {{"is_friend", 0},  {"is_info", 0},        {"is_present", 0},
                       {"startup_id", 0}, {"is_quest", 0},       {"is_sp_quest", 0},
                       {"is_sp_open", 0}, {"daily_campaign", 0}, {"is_login_bonus", 0}};
    Server().Inject("/home/get_battle_menu.php", server::Fault::Payload(menu));
    ReloadMenu();
    WaitIdle();
    Tap("QuestButton");
    WaitObject("DailyQuestTableCell0");
    Look("closed");
    Tap("Tabs/Special");
    WaitIdle();
    // Time for a page change to show itself, so that the check does not pass merely because it
    // came too early.
    Frames(30);
    EXPECT_TRUE(Find("Popup/Values/Daily")->IsActiveInHierarchy());
    EXPECT_EQ(Find("Tabs/Special/Label")->GetComponent<Label>()->GetColor(), Color::Hex(0x787878));
}

TEST_F(BattleMenuTest, ASwapThatShortensTheDailyListShowsTheListAnew) {
    // Recording starts before the popup opens, so that its request for the list is caught. That
    // real reply is then cut short and used as the answer to the swap.
    Server().RecordRequests();
    Tap("QuestButton");
    WaitUntil([] { return CanTap("DailyQuestTableCell2/NormalFrame/Button"); }, "the third slot's change button");
    WaitIdle();
    Json reply;
    for (const server::RequestRecord& request : Server().Requests()) {
        // The last matching reply wins, which is the list now on the screen.
        if (request.path == "/quest/get_list.php") reply = request.reply;
    }
    Json& list = reply["list"];
    // Three entries are needed for a third cell that can vanish. If no reply was caught, the list
    // is null with size 0, and the test stops here.
    ASSERT_GT(list.size(), 2u);
    while (list.size() > 1) list.erase(std::next(list.begin()));
    Server().Inject("/quest/daily_quest_change.php", server::Fault::Payload(reply));

    Tap("DailyQuestTableCell2/NormalFrame/Button");
    Tap("OKButton");
    // The answer to the swap holds only the first quest, so the third cell has to go. It can come
    // back only with a full list from the server.
    WaitGone("DailyQuestTableCell2");
    WaitObject("DailyQuestTableCell2");
}

TEST_F(BattleMenuTest, ReceivesPresentsAndAddsEqualOnesUp) {
    // The last present sent, 3 credits, stands in cell 0 and is received alone. The other two of
    // the same kind, 100 and 20, appear as one line of 120, and the balance grows by 123 in all.
    Arrange([](server::Player& player) { server::SendPresents(player, "1:100,2:5,1:20,1:3", "お祝い"); });
    const int before = Money();
    Tap("PresentButton");
    Look("presents");
    Tap("PresentBoxTableCell0");
    Tap("PresentRecievePopup/Popup/CloseButton");
    // A new player already has three presents, so with these four the last cell has index 6, and
    // the history below ends at 7.
    WaitGone("PresentBoxTableCell6");
    WaitIdle();
    Tap("List/AllButton");
    WaitText("クレジット ×120");
    Look("receipt");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitText("プレゼントがありません。");
    EXPECT_EQ(Money(), before + 123);
    Tap("Tabs/History");
    WaitUntil([] { return Find("History/Number/Now") && Text("History/Number/Now") == "7"; }, "the history");
}

TEST_F(BattleMenuTest, TwoPlayersBecomeFriendsAndPart) {
    // Read before the device changes, since afterwards `UserData` holds the second player.
    const std::string firstId = UserData::Instance().GetValue()->_playerId;
    Quit();
    UseDevice("second");
    GoHome();
    Tap("FriendButton");
    WaitText("フレンドがいません。");
    Tap("Tabs/Search");
    Look("search");
    Fill("InputFrame", firstId);
    Tap("FriendData/AcceptButton");
    WaitText("申請中");
    Look("found");

    // The first player comes home to find the application waiting, and is the one who approves it
    // and later ends the friendship.
    Quit();
    UseDevice("");
    GoHome();
    WaitObject("FriendButton/Icon");
    Tap("FriendButton");
    WaitText("フレンドがいません。");
    Tap("Tabs/Apply");
    Look("applications");
    Tap("Others/AcceptButton");
    TapText("承認");
    WaitText("申請中・承認待ちのユーザーはいません。");
    Tap("Tabs/List");
    Tap("List/CancelButton");
    TapText("フレンド解除");
    WaitText("解除しました");
}

TEST_F(BattleMenuTest, EachBannerLeadsToWhatItAdvertises) {
    // By their sort: a notice, a pack, the festival, the four shops, and diamonds, which lead nowhere.
    const auto centre = [this](int index) {
        const std::string banner = fmt::format("Banner/ScrollView/Grid/{}", index);
        // Eight banners make a full round, so eight steps reach any of them. The 45 frames let the
        // slide end; a position read during it would be wrong. Within 4 units of the row of dots
        // counts as the middle.
        for (int step = 0; step < 8 && std::abs(PointOf(*Find(banner)).x - PointOf(*Find("DotBase")).x) > 4; ++step) {
            Tap("Banner/RightArrow");
            Frames(45);
        }
        Tap(banner);
    };
    // A swipe on a banner brings the next one to the middle.
    const Vec2 first = PointOf(*Find("Banner/ScrollView/Grid/0"));
    // A drag to the left by 500 moves on by one banner.
    Drag(first, first - Vec2(500, 0));
    WaitIdle();
    Frames(30);
    EXPECT_NEAR(PointOf(*Find("Banner/ScrollView/Grid/1")).x, PointOf(*Find("DotBase")).x, 4);
    const auto backToBattle = [this] {
        WaitIdle();
        Tap("Footer/Base/Battle");
        WaitUntil([] { return CanTap("QuestButton"); }, "the battle top page");
        WaitIdle();
    };

    centre(0);
    WaitObject("CommonWebView");
    Look("notice");
    Tap("WebViewFooter/CloseButton");
    WaitGone("CommonWebView");

    // The back key leads from the pack to the choice of boxes, and from there to the shop's top page.
    centre(1);
    WaitUntil([] { return CanTap("CardShopUI/BackButton"); }, "the card shop");
    Look("pack");
    Back();
    WaitUntil([] { return CanTap("CardBoxSelectUI/BackButton"); }, "the choice of boxes");
    WaitIdle();
    Back();
    WaitUntil([] { return CanTap("ShopTopUI/CardBoxButton"); }, "the shop's top page");
    // The same two steps lead back from a pack chosen on the shop's own pages, and then the stack is empty.
    WaitIdle();
    Tap("ShopTopUI/CardBoxButton");
    WaitUntil([] { return CanTap("CardBoxSelectUI/CardBoxButton"); }, "the choice of boxes");
    WaitIdle();
    Tap("CardBoxSelectUI/CardBoxButton");
    WaitUntil([] { return CanTap("CardShopUI/BackButton"); }, "the card shop");
    // Each page has to be ready before the next back key.
    for (const char* page : {"CardBoxSelectUI/BackButton", "ShopTopUI/CardBoxButton"}) {
        WaitIdle();
        Back();
        WaitUntil([page] { return CanTap(page); }, page);
    }
    WaitIdle();
    // With no page left to go back to, the back key asks whether to end the game, and pressed once
    // more it closes that question.
    Back();
    WaitText("アプリケーションを終了します\n宜しいですか？");
    Back();
    WaitGone("CommonButtonPopup");
    backToBattle();

    for (const auto& [index, page] :
         {std::pair{3, "DeckShopUI"}, {4, "SleeveShopUI"}, {5, "LeaderSkinShopUI"}, {6, "MatShopUI"}}) {
        centre(index);
        WaitUntil([page] { return CanTap(fmt::format("{}/BackButton", page)); }, page);
        Look(page);
        backToBattle();
    }

    centre(7);
    // The diamonds lead nowhere, so after half a second's worth of frames or so the battle page
    // must still take taps.
    Frames(30);
    EXPECT_TRUE(CanTap("QuestButton"));

    // The festival comes last because it leaves the home scene, and with it the footer that
    // `backToBattle` needs.
    centre(2);
    WaitScene("EventScene");
}

TEST_F(BattleMenuTest, TheInformationLeadsFromNoticeToNoticeAndToAPack) {
    Tap("InfoButton");
    WaitObject("CommonWebView");
    // The returned check keeps only a view of the words, so they must outlive the wait, as string
    // literals do.
    const auto shows = [](std::string_view words) {
        return [words] {
            const Ref<Object> view = Find("WebViewObject");
            return view && view->GetComponent<HtmlView>()->PageText().find(words) != std::string::npos;
        };
    };
    WaitUntil(shows("特別なカードパックが登場"), "the list of notices");
    Look("list");
    // Links inside a page are hit by position, so these points follow the layout of the notices: a
    // change to a notice's text or banners can move them.
    TapAt({0, 458});
    WaitUntil(shows("切り札"), "the notice of the pack");
    // A banner of a notice opens it in the same view.
    TapAt({0, 306});
    WaitUntil(shows("まずはストーリーから"), "the welcome notice");
    Look("notice");
    // A banner of a pack closes the view and leads to the shop.
    TapAt({0, 208});
    WaitGone("CommonWebView");
    WaitUntil([] { return CanTap("CardShopUI/BackButton"); }, "the card shop");
    Look("pack");
}

TEST_F(BattleMenuTest, PresentsBeyondTheLimitAreReportedBeforeTheReceipt) {
    Arrange([](server::Player& player) { server::SendPresents(player, "1:999999", "補填"); });
    // What still fits, taken before anything is received. It is the amount the receipt must name,
    // not the 999999 that were sent.
    const int room = SettingMax::kUserMoney - Money();
    ASSERT_GT(room, 0);
    Tap("PresentButton");
    // Index 3 is the last cell: this present and the three a new player already has.
    WaitObject("PresentBoxTableCell3");
    Tap("PresentBoxTableCell0");
    WaitObject("PresentItemsExcessPopup");
    Look("lost");
    EXPECT_FALSE(Find("PresentRecievePopup"));
    Tap("PresentItemsExcessPopup/Popup/CloseButton");
    WaitObject("PresentRecievePopup");
    Look("receipt");
    // The receipt tells only what fitted.
    EXPECT_EQ(Text("PresentRecievePopup/Popup/Values/0/Value"), fmt::format("クレジット ×{}", room));
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitGone("PresentBoxTableCell3");
    EXPECT_EQ(Money(), SettingMax::kUserMoney);
}

TEST_F(BattleMenuTest, RefusedApplicationsAndApprovalsSayWhy) {
    // With these values the person appears as someone whose application waits for approval. The
    // search result below overwrites two of the fields, so that applying is offered instead.
    const Json someone = {{"own_id", "99"},    {"rank_id", "1"},
                          {"name", "ミラ"},    {"login_date", "2026-01-01 09:00:00"},
                          {"apply_kind", "1"}, {"accept_flg", "0"}};
    Tap("FriendButton");
    WaitText("フレンドがいません。");
    Tap("Tabs/Search");
    WaitIdle();
    const std::pair<int, const char*> refusals[] = {
        {2, "申請中/承認待ち数が\n上限に達しています。\n申請することはできません。"},
        {3, "相手の申請中/承認待ち数が\n上限に達しています。\n申請することはできません。"},
        {5, "既に申請されています。\n申請することはできません。"}};
    for (const auto& [code, message] : refusals) {
        Json found = {{"code", 1}, {"user_data", someone}};
        found["user_data"]["apply_kind"] = "-1";
        found["user_data"]["accept_flg"] = "2";
        // Both replies are set before the search: the first finds the person whatever id is typed,
        // the second refuses the application with the code under test.
        Server().Inject("/friend/get_search_user_data.php", server::Fault::Payload(found));
        Server().Inject("/friend/apply_conf.php", server::Fault::Payload({{"code", code}}));
        // The application that came in meanwhile shows on the tab's badge.
        if (code == 5) Server().Inject("/friend/get_friend_data.php", server::Fault::Payload({{"99", someone}}));
        Fill("InputFrame", "123456789012");
        Tap("FriendData/AcceptButton");
        WaitText(message);
        Look("refused");
        // After a refusal the button must not offer the same application again.
        EXPECT_FALSE(CanTap("FriendData/AcceptButton"));
        Tap("CommonPopup/Popup/CloseButton");
        WaitGone("CommonPopup");
        Tap("FriendSearchPopup/Popup/CloseButton");
        WaitGone("FriendSearchPopup");
        WaitIdle();
    }
    EXPECT_TRUE(Find("Tabs/Apply/Icon")->IsActiveSelf());

    // Injected once more for the request that opening the tab makes. After the refusal the real
    // server answers, which knows of no application, so the list ends up empty.
    Server().Inject("/friend/get_friend_data.php", server::Fault::Payload({{"99", someone}}));
    Tap("Tabs/Apply");
    Server().Inject("/friend/accept_conf.php", server::Fault::Payload({{"code", 6}}));
    Tap("Others/AcceptButton");
    TapText("承認");
    WaitText("相手が申請を取り下げています。\n承認することはできません。");
    Look("withdrawn");
    Tap("CommonPopup/Popup/CloseButton");
    WaitText("申請中・承認待ちのユーザーはいません。");
}

}  // namespace
}  // namespace veltrune
