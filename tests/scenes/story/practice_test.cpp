/*
 * Plays practice battles from the choice of deck to the result, with a real client against the
 * test server. The fixture's helpers lead through the deck, opponent and difficulty pages, and the
 * battle driver and its bot take over from there. Around that path the tests check what is left in
 * memory afterwards, whether a waiting battle stops redrawing, what a change of day during a
 * battle does, how the back key moves, and how a deck with too few cards is refused.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/census.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/practice_scene_manager.h"
#include "server/context.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "support/battle_journey.h"
#include "support/picture_watch.h"

namespace veltrune {
namespace {

class PracticeTest : public BattleJourney {
protected:
    // The pages share one scene, so the title is what tells them apart. It also serves as the
    // description of the wait, which names the page that did not come.
    void WaitPage(const std::string& title) {
        WaitUntil([&] { return Text("PracticeSceneMainUI/Title") == title; }, title);
        WaitIdle();
    }
    // Starts from the first page, whichever way the scene was opened: picks the first deck, then
    // the opponent's class, confirms, and returns with the difficulty page at rest.
    void GoToDifficulties() {
        WaitScene("PracticeScene");
        Tap("DeckMainDeckSelectTableCell0");
        Tap("LumeButton");
        Tap("DecisionButton");
        WaitPage("難易度選択");
    }
};

TEST_F(PracticeTest, LeadsFromHomeThroughABattleAndItsResultBackHomeLeavingNothingOfItsOwn) {
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("PracticeButton"); }, "the single-player page");
    WaitIdle();
    // The plain white picture lives for the whole run, from its first use.
    Texture::White();
    // Both counts are taken on the same page, at rest, so that what they differ by comes from the
    // battle and not from the screen around it.
    const Census before = Census::Take();

    Tap("PracticeButton");
    GoToDifficulties();
    Tap("DifficultSelectCell1");
    EXPECT_EQ(Text("EnemyClassName"), "ルメヴァン　中級");
    Tap("StartButton");

    WaitScene("BattleScene");
    BattleBot(battle, 1).PlayToEnd();
    // The battle's state is read before the result is finished and the scene left. The second
    // difficulty cell, shown as 中級, must arrive as kNormal.
    EXPECT_EQ(shorthands::Battle().GetDifficult(), SingleDifficult::kNormal);
    EXPECT_EQ(shorthands::Player(PlayerCamp::kEnemy).GetDeckClass(), CardClass::kLume);
    battle.FinishResult();
    Tap("ReturnButton");
    WaitScene("HomeScene");
    WaitUntil([] { return CanTap("PracticeButton"); }, "the single-player page");
    WaitIdle();

    // Nothing of the battle's own, its pictures, particles, sounds and objects, stays once home is shown again.
    const Census after = Census::Take();
    EXPECT_THAT(after.Gains(before), testing::IsEmpty())
        << before.Totals() << " before, " << after.Totals() << " after";
}

TEST_F(PracticeTest, ABattleWaitingForTheMoveComesToRestAndGoesOnAtATouch) {
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
    WaitScene("HomeScene");
    Tap("PracticeButton");
    GoToDifficulties();
    Tap("DifficultSelectCell0");
    Tap("StartButton");
    WaitScene("BattleScene");
    battle.Exchange();
    battle.WaitForMove();
    PictureWatch picture;
    Frames(static_cast<int>(Input::kRestAfterSeconds * Time::kFrameRate));
    // The result is not used, since the picture may well have moved before the rest began. Only
    // the frames after this call have to stay the same.
    picture.HasChanged();
    // Two seconds, stepped frame by frame, so that a failure names the first frame that moved.
    for (int frame = 0; frame < 2 * Time::kFrameRate; ++frame) {
        Frames(1);
        ASSERT_FALSE(picture.HasChanged()) << "frame " << frame << " of the rest";
    }
    // A touch sets it going again, and the battle goes on.
    battle.EndTurn();
    battle.WaitForMove();
    EXPECT_TRUE(picture.HasChanged());
}

TEST_F(PracticeTest, ABattleAcrossTheTurnOfTheDayIsSettledAndTheTitleComesAfterIt) {
    // Adds wins and losses over all classes, so the count grows by one however the bot's battle
    // ends.
    const auto soloBattles = [] {
        uint32_t battles = 0;
        for (const auto& row : UserClass::Instance().GetValueToList())
            battles += row->_singleWinCnt + row->_singleLoseCnt;
        return battles;
    };
    const uint32_t before = soloBattles();
    PracticeSceneManager::ReplaceScene();
    GoToDifficulties();
    Tap("DifficultSelectCell0");
    Tap("StartButton");
    WaitScene("BattleScene");
    // The day turns while the battle is running, so the login belongs to the day before when the
    // result is sent.
    Server().AdvanceClock(DateTime::kSecondsPerDay);
    BattleBot(battle, 1).PlayToEnd();
    battle.FinishResult();
    // The result still counts, and no message about the new day may stand over it; that comes only
    // with the return button.
    EXPECT_EQ(soloBattles(), before + 1);
    EXPECT_FALSE(Find("CommonButtonPopup"));

    Tap("ReturnButton");
    WaitText("日付が更新されました｡\nタイトルへ戻ります｡");
    // The refused call is logged as an error, which belongs to this path and is declared as
    // expected.
    ExpectErrors("access_check/conf.php failed with return code 6");
    Tap("Popup/CloseButton");
    WaitScene("TitleScene");
}

TEST_F(PracticeTest, GoesBackAPageAtATimeByButtonAndByKey) {
    PracticeSceneManager::ReplaceScene();
    GoToDifficulties();
    Tap("BackButton");
    WaitPage("対戦相手クラス選択");
    Back();
    // A second press while the page still closes must not go back twice.
    Back();
    WaitPage("デッキ選択");
    Back();
    WaitScene("HomeScene");
}

TEST_F(PracticeTest, ADeckShortOfCardsSaysWhyItCannotBePicked) {
    // The first deck in sort order is the one that cell 0 shows, which the taps below rely on.
    const uint32_t deckNo = UserDeck::Instance().GetSortIdAsk().at(0)->_uId;
    Server().With([&](server::Context& context) {
        server::Call call{context, context.db, context.Now(), Json::object()};
        Json cut;
        // Empties slots 21 up to the last, which leaves 20 cards, the number that the message
        // names below.
        for (int slot = 21; slot <= SettingMax::kDeckCard; ++slot) cut[fmt::format("id{}", slot)] = 0;
        server::Player(call, DataManager::Instance().GetOwnId()).Set(server::kUserDeck, deckNo, cut);
    });
    // The change was made on the server alone. The client has to ask for its data again, and the
    // check that follows makes sure it now holds the short deck.
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());
    ASSERT_FALSE(UserDeck::Instance().GetSortIdAsk().at(0)->IsUseBattle());

    PracticeSceneManager::ReplaceScene();
    WaitScene("PracticeScene");
    WaitPage("デッキ選択");
    // The deck and its mark both answer.
    for (const char* part : {"DeckMainDeckSelectTableCell0", "DeckMainDeckSelectTableCell0/StatusIcon"}) {
        TapAt(PointOf(*Find(part)));
        WaitObject("CommonPopup");
        WaitIdle();
        Snap("short-deck");
        EXPECT_THAT(Text("CommonPopup/Popup"), testing::HasSubstr("このデッキは20枚です。")) << part;
        Tap("CommonPopup/Popup/CloseButton");
        WaitGone("CommonPopup");
        EXPECT_EQ(Text("PracticeSceneMainUI/Title"), "デッキ選択");
    }
    // The second deck was not cut and still leads on, so the refusal concerns the one deck and not
    // the page.
    Tap("DeckMainDeckSelectTableCell1");
    WaitPage("対戦相手クラス選択");
}

}  // namespace
}  // namespace veltrune
