#include "data/user/user_data.h"
#include "server/player/player_tables.h"
#include "server/player/quests.h"
#include "server/player/rewards.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

class BattleMenuTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
    }

    /// Changes the player's rows on the server.
    void Arrange(const std::function<void(server::Player&)>& change) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, UserData::Instance().GetValue()->_ownId};
            server::Player player(call);
            change(player);
            return 0;
        });
    }

    /// Closing a popup asks for the battle menu again.
    void ReloadMenu() {
        Tap("PresentButton");
        Tap("PresentBoxPopup/Popup/CloseButton");
        WaitGone("PresentBoxPopup");
    }

    void Look(std::string_view name) {
        WaitIdle();
        Frames(20);
        Snap(name);
    }

    static int Money() { return UserData::Instance().GetGameMoneyPoint(); }
};

TEST_F(BattleMenuTest, ANewDayBringsTheBonusesInOrderAndOnce) {
    const int before = Money();
    Server().AdvanceClock(DateTime::kSecondsPerDay);
    ReloadMenu();
    for (const char* popup : {"CampaignLoginBonusPopup", "LoginBonusPopup"}) {
        WaitObject(popup);
        Frames(50);
        Snap("calendar");
        WaitObject("ClosePanel/CloseButton");
        Look("bonus");
        Tap("ClosePanel/CloseButton");
        WaitGone(popup);
    }
    EXPECT_EQ(Money(), before + 200);

    ReloadMenu();
    WaitIdle();
    EXPECT_FALSE(Find("LoginBonusPopup"));
}

TEST_F(BattleMenuTest, TheNoticeIsReportedAndAMaintenanceCanBeDismissed) {
    Json menu = Json::parse(R"({"is_friend": 1, "is_info": 1, "is_present": 1, "startup_id": 1, "is_quest": 0,
        "is_sp_quest": 1, "is_sp_open": 0, "daily_campaign": 0, "is_login_bonus": 0,
        "mainte_notice_date": "2025-03-02 04:05:00",
        "startup_info": [{"info_id": 1, "info_type": 1, "banner_id": 2, "title": "題", "body_text": "上#n下"}]})");
    Server().Inject("/home/get_battle_menu.php", server::Fault::Payload(menu));
    ReloadMenu();
    WaitText("上\n下");
    Look("notice");
    Tap("StartupPopup/Popup/CloseButton");
    WaitGone("StartupPopup");
    Look("top");
    EXPECT_TRUE(Find("QuestButton/Icon")->IsActiveSelf());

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

TEST_F(BattleMenuTest, ReceivesQuestsAndSwapsADailyOne) {
    Arrange([](server::Player& player) {
        server::Quests quests(player);
        quests.Record(server::QuestCategory::kPacks, 100);
        quests.Record(server::QuestCategory::kCrafts, 100);
    });
    Tap("QuestButton");
    Frames(60);
    Look("daily");
    Tap("NormalFrame/Button");
    Tap("OKButton");
    WaitUntil([] { return Text("UpdateTime/Value") != "-- : --"; }, "the countdown");

    Tap("Tabs/Special");
    Look("special");
    Tap("Tabs/Normal");
    Look("normal");
    const int cleared = Parse(Text("Normal/Number/Value"));
    ASSERT_GT(cleared, 1);
    Tap("QuestTableCell0/Frame/Button");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitUntil([&] { return Parse(Text("Normal/Number/Value")) == cleared - 1; }, "one quest less");
    Tap("Normal/AllButton");
    Tap("PresentRecievePopup/Popup/CloseButton");
    WaitUntil([] { return Text("Normal/Number/Value") == "0"; }, "no quest left");
    WaitIdle();
    Tap("Footer/Base/Book");
    WaitGone("QuestPopup");
}

TEST_F(BattleMenuTest, ReceivesPresentsAndAddsEqualOnesUp) {
    Arrange([](server::Player& player) { server::SendPresents(player, "1:100,2:5,1:20,1:3", "お祝い"); });
    const int before = Money();
    Tap("PresentButton");
    Look("presents");
    Tap("PresentBoxTableCell0");
    Tap("PresentRecievePopup/Popup/CloseButton");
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

}  // namespace
}  // namespace veltrune
