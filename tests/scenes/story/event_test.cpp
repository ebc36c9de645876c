/*
 * Walks through the event scene as a player does, against a test server whose clock and player
 * record the tests set. The fixture fixes the date before it brings the client home, and Record
 * writes match counts straight into the server's tables and then goes home again so that the
 * client has them. From there the tests enter by the home button, or open the scene directly when
 * they need to say whether the player comes from a battle. Two of them move the clock past the
 * event's end and look at what has gone from the screens.
 */
#include <gtest/gtest.h>

#include "data/master/deck_master.h"
#include "data/user/user_data.h"
#include "engine/ui/image_widgets.h"
#include "scenes/story/event/event_scene_manager.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

// Used both as the key into the event's master data and as the key of the player's row on the
// server, so the two must stay the same.
constexpr uint32_t kEventId = 1;
/// A prebuilt deck sold for four weeks at a time, until the end of 2099.
constexpr char kEndingDeck[] = "よみがえる黄昏";

class EventTest : public JourneyTest {
protected:
    // The base comes first, and the clock is set before GoHome so that the login already happens
    // on the chosen day.
    void SetUp() override {
        JourneyTest::SetUp();
        // A Wednesday afternoon, so that no round of the event ends while a test runs.
        Server().SetNow(DateTime(2026, 12, 30, 15, 0, 0).ToUnixTime());
        GoHome();
    }

    /// The player's record of the event, on the server; the client reads it at the next login.
    void Record(int matches, int wins, int streak) {
        // The row is written in the name of the player now logged in, whose id comes from the
        // client's UserData. A login must therefore have taken place, as SetUp sees to.
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, UserData::Instance().GetValue()->_ownId};
            server::Player player(call);
            player.Set(server::kUserEvent, kEventId,
                       {{"match_cnt", matches}, {"win_cnt", wins}, {"streak_win_cnt", streak}});
            return 0;
        });
        GoHome();
    }

    // Needs the home screen to be showing, since it goes in by the button there.
    void Enter() {
        Tap("EventButton");
        WaitScene("EventScene");
        WaitIdle();
    }

    // The order of the master's decks is also the order of the cells: index 2 names the deck
    // behind LeaderSkinCell2. An index past the end throws from at().
    static std::string DeckName(int index) {
        return EventDeckMaster::Instance().GetEventDeckData(kEventId).at(index)->_name;
    }
};

TEST_F(EventTest, LeadsFromTheTopPageThroughTheDeckChoiceToMatching) {
    Enter();
    Snap("top");
    // The end of the two weeks that hold the server's day, as the day turns.
    EXPECT_EQ(Text("TimeFrame/Label"), "2027/01/11 04:59:59 迄");
    EXPECT_EQ(Text("TotalWinLabel"), "00勝");
    // Counts the wins still needed, not the number of the next reward: it reads 01 with no wins
    // here, 01 again with two wins in the next test, and 00 with ten in the last.
    EXPECT_EQ(Text("NextWinLabel"), "01勝");
    EXPECT_FALSE(Find("TreasureButton/Complete"));
    Tap("TreasureButton");
    WaitObject("ItemSetConfirmPopup");
    // The same popup serves for a reward still ahead and for one just won; only the wording of
    // this label tells them apart.
    EXPECT_EQ(Text("ItemSetConfirmPopup/Popup/Label"), "以下の報酬を獲得できます。\n(報酬は直接配布されます)");
    Tap("ItemSetConfirmPopup/Popup/CloseButton");
    WaitGone("ItemSetConfirmPopup");

    // A first challenge explains the event before the decks.
    Tap("ChallengeButton");
    WaitObject("EventInfoPopup");
    WaitIdle();
    Snap("info");
    Tap("EventInfoPopup/Popup/CloseButton");
    // The decks are a page of the same scene, so no scene change can be awaited; a button that can
    // be tapped shows that the page is open.
    WaitUntil([] { return CanTap("DecisionButton"); }, "the deck page");
    WaitIdle();
    EXPECT_EQ(Text("DetailFrame/DeckName"), DeckName(0));
    Snap("decks");

    Tap("LeaderSkinCell2");
    EXPECT_EQ(Text("DetailFrame/DeckName"), DeckName(2));
    EXPECT_TRUE(Find("LeaderSkinCell2/ClassSelectedFrame"));
    // Back and in again shows the first deck, and the marker goes with it.
    Tap("DeckSelectUI/BackButton");
    WaitUntil([] { return CanTap("ChallengeButton"); }, "the top page");
    Tap("ChallengeButton");
    Tap("EventInfoPopup/Popup/CloseButton");
    WaitUntil([] { return CanTap("DecisionButton"); }, "the deck page");
    EXPECT_EQ(Text("DetailFrame/DeckName"), DeckName(0));
    EXPECT_TRUE(Find("LeaderSkinCell0/ClassSelectedFrame"));

    Tap("DeckViewButton");
    WaitObject("DeckCardListPopup");
    WaitIdle();
    Snap("deck cards");
    Tap("DeckCardListPopup/Popup/CloseButton");
    WaitGone("DeckCardListPopup");

    Tap("DecisionButton");
    WaitObject("DeckSelectEventBattlePopup");
    WaitIdle();
    EXPECT_EQ(Text("DeckSelectEventBattlePopup/Popup/Frame/NameFrame/DeckName"), DeckName(0));
    Snap("confirm");
    Tap("DeckSelectEventBattlePopup/Popup/StartButton");
    WaitObject("MatchingPopup");
    WaitIdle();
    // The waiting popup takes the back key, and cancels.
    Back();
    WaitGone("MatchingPopup");

    Back();
    WaitUntil([] { return CanTap("ChallengeButton"); }, "the top page");
    Back();
    WaitScene("HomeScene");
}

TEST_F(EventTest, AReachedRewardIsShownOnReturnFromTheBattleOnly) {
    // Three matches, two wins and a streak of two: enough for a reached reward, for skipping the
    // explanation and for the streak display at the end.
    Record(3, 2, 2);
    // The second argument says whether the player returns from a battle. With the same record,
    // false must show no reward and true must show it.
    EventSceneManager::ReplaceScene(kEventId, false);
    WaitScene("EventScene");
    WaitIdle();
    EXPECT_FALSE(Find("ItemSetConfirmPopup"));
    EXPECT_EQ(Text("NextWinLabel"), "01勝");

    EventSceneManager::ReplaceScene(kEventId, true);
    WaitScene("EventScene");
    WaitObject("ItemSetConfirmPopup");
    WaitIdle();
    EXPECT_EQ(Text("ItemSetConfirmPopup/Popup/Label"), "以下の報酬を獲得しました。\n(報酬は直接配布されます)");
    Snap("reward");
    Tap("ItemSetConfirmPopup/Popup/CloseButton");
    WaitGone("ItemSetConfirmPopup");

    // Someone who has played goes straight to the decks, and sees the streak.
    Tap("ChallengeButton");
    WaitUntil([] { return CanTap("DecisionButton"); }, "the deck page");
    Tap("DecisionButton");
    WaitObject("DeckSelectEventBattlePopup/Popup/Frame/ConsecutiveVictory/ResultConsecutiveVictory");
}

TEST_F(EventTest, AChallengeAfterTheEventHasEndedLeadsHome) {
    // The clock moves before the login, so the client comes in on a day when the event is over.
    // Opening the scene directly then passes by the login bonus, which the next test has to close
    // by hand.
    Server().SetNow(DateTime(2100, 1, 1).ToUnixTime());
    GoHome();
    EventSceneManager::ReplaceScene(kEventId, false);
    WaitScene("EventScene");
    WaitIdle();
    Tap("ChallengeButton");
    WaitText("開催期間が終了しているため\n挑戦することができません。");
    Snap("ended");
    TapText("閉じる");
    WaitScene("HomeScene");
}

TEST_F(EventTest, PastTheirEndADeckOnSaleAndABannerLeaveTheScreens) {
    // Reads the home screen's grid without checking that it was found, so home must be showing
    // when this is called.
    const auto banners = [] { return Find("TopUI/Banner/ScrollView/Grid")->Children().size(); };
    // Goes from home into the shop and stays there. Banners and the event icon therefore have to
    // be read before it, as is done both times below.
    const auto decksOnSale = [this] {
        Tap("Base/Shop");
        Tap("ShopTopUI/DeckButton");
        WaitIdle();
        Frames(30);
        std::vector<std::string> names;
        for (const SceneObject cell : Find("DeckUI/SelectUI/DeckScrollView")->Children())
            names.push_back(cell.GetChildren<Label>("DeckName/Label")->Text());
        return names;
    };
    const auto eventIcon = [] { return Find("EventButton")->GetComponent<SpriteWidget>()->SpriteName(); };
    const size_t bannersBefore = banners();
    EXPECT_EQ(eventIcon(), "IconEvent2");
    // Without this check the later one would also pass for a deck that was never on sale.
    EXPECT_THAT(decksOnSale(), testing::Contains(kEndingDeck));

    Server().SetNow(DateTime(2100, 1, 1).ToUnixTime());
    GoHome();
    // A new day brings the login bonus first.
    Tap("ClosePanel/CloseButton");
    WaitGone("LoginBonusPopup");
    WaitIdle();
    Snap("home-after-the-end");
    EXPECT_EQ(banners(), bannersBefore - 1);
    EXPECT_EQ(eventIcon(), "IconEvent");
    EXPECT_THAT(decksOnSale(), testing::Not(testing::Contains(kEndingDeck)));
    Snap("shop-after-the-end");
}

TEST_F(EventTest, OnceEveryRewardIsReachedTheChestIsGreyAndShut) {
    Record(14, 10, 0);
    Enter();
    EXPECT_EQ(Text("TotalWinLabel"), "10勝");
    EXPECT_EQ(Text("NextWinLabel"), "00勝");
    EXPECT_TRUE(Find("TreasureButton/Complete"));
    Tap("TreasureButton");
    // Nothing can be awaited when nothing should happen, so a popup gets twenty frames to appear
    // before its absence is checked.
    Frames(20);
    EXPECT_FALSE(Find("ItemSetConfirmPopup"));
    Snap("complete");
}

}  // namespace
}  // namespace veltrune
