/*
 * Records battle events in the log and checks how they are grouped, dropped, split, saved and
 * shown. An entry is built up as a temporary one, first its kind, then the card it comes from,
 * then its targets, and PushLog adds it to the list. Finished entries can also be pushed directly.
 * The log is one shared instance, and the popup tests hook its push callback so that the list on
 * screen follows it.
 */
#include "battle/model/snapshot/battle_snapshots.h"
#include "battle/ui/log/battle_log_manager.h"
#include "battle/ui/log/battle_log_popup.h"
#include "data/master/card_master.h"
#include "engine/ui/image_widgets.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

using enum PlayerCamp;
using EventKind = BattleLogValue::EventKind;

BattleLogManager& TheLog() { return BattleLogManager::Instance(); }

std::vector<size_t> TargetCounts() {
    std::vector<size_t> counts;
    for (int i = 0; i < TheLog().GetLogCount(); ++i) counts.push_back(TheLog().GetLog(i)->GetToCard().size());
    return counts;
}

// The log outlives a test, so it is deleted before each one here; otherwise the counts and indexes
// below would include older entries.
class BattleLogTest : public ::testing::Test {
    void SetUp() override { BattleLogManager::DelInstance(); }
};

// Six target calls name three cards twice, and the repeats are merged. The dead card gets an entry
// of its own ahead of the other two, hence the sizes 1 and 2. The second source card does not
// replace the first, so the entry still comes from card 1.
TEST_F(BattleLogTest, GroupsTargetsAndAddsUpHitsOnOneUnit) {
    TheLog().SetTmpLog(EventKind::kAttack);
    TheLog().SetTmpLog(EventKind::kCombo);
    TheLog().SetTmpLogFromCard(kMy, 1);
    TheLog().SetTmpLogFromCard(kEnemy, 9);
    for (int hit = 0; hit < 2; ++hit) {
        TheLog().SetTmpLogToCard(kEnemy, 2, 3, -2, false, false, 8);
        TheLog().SetTmpLogToCard(kMy, 3, -1, 0, true);
        TheLog().SetTmpLogToCard(kMy, 4, 1, 1, false, false, 0);
    }
    TheLog().PushLog();

    ASSERT_EQ(TargetCounts(), (std::vector<size_t>{1, 2}));
    EXPECT_TRUE(TheLog().GetLog(0)->GetToCard()[0].IsDeath());
    EXPECT_EQ(TheLog().GetLog(1)->GetFromCard()->CardID, 1u);
    EXPECT_EQ(TheLog().GetLog(1)->GetArrowSpriteName(), "AttackPlayer");
}

TEST_F(BattleLogTest, KeepsOnlyWhatSaysSomething) {
    int pushes = 0;
    TheLog().SetCallbackLogPush([&] { ++pushes; });
    // A card without a change or target says nothing, and neither does a change without a card.
    // The third pair has both and stays. The callback count shows that pushing a dropped entry
    // notifies nobody.
    for (const auto& [cardId, change] : {std::pair{1, 0}, {0, -2}, {1, -2}}) {
        TheLog().SetTmpLog(EventKind::kNone);
        TheLog().SetTmpLogFromCard(kMy, cardId, 5, change);
        TheLog().ResetTmpLogIfMeaningless();
        TheLog().PushLog();
    }
    EXPECT_EQ(TheLog().GetLogCount(), 1);
    EXPECT_EQ(pushes, 1);
}

TEST_F(BattleLogTest, SplitsMoreThanEightTargetsIntoBoardAndHand) {
    // Three targets are in the hand. With 5 on the board the 8 fit into one entry; with 6 there
    // are 9, so the board's 6 are logged first and the hand's 3 after them.
    for (const int onBoard : {5, 6}) {
        BattleLogValue entry = BattleLogValue::CreateCard(EventKind::kNone);
        entry.SetFromCard({.CardID = 1});
        for (int i = 0; i < 3 + onBoard; ++i) entry.SetToCard({.CardID = 2, .IsHand = i < 3});
        TheLog().PushLog(entry);
    }
    EXPECT_EQ(TargetCounts(), (std::vector<size_t>{8, 6, 3}));
}

TEST_F(BattleLogTest, ASavedEntryComesBackTheSame) {
    // Entries are compared through their saved Json, so a field that is missing from the record
    // would go unnoticed. The check of _isHand at the end covers that flag by itself.
    const auto save = [](const BattleLogValue& entry) {
        BattleLogValueSnapshot record;
        entry.MakeToSnapshot(record);
        return Json(record);
    };
    TheLog().SetAndPushLog(EventKind::kSelect, kEnemy, 1, 4, -1, false, false, kEnemy, 2, -1, 0, true, false);
    for (const auto& entry :
         {*TheLog().GetLog(0), BattleLogValue::CreateTurn(kEnemy), BattleLogValue::CreateSoul(3, 4)})
        EXPECT_EQ(save(BattleLogValue::CreateFromSnapshot(save(entry).get<BattleLogValueSnapshot>())), save(entry));
    EXPECT_EQ(save(*TheLog().GetLog(0))["_toCard"][0]["_isHand"], true);
}

using BattleLogPopupTest = SignedInTest;

TEST_F(BattleLogPopupTest, ShowsAnEntryAndItsCardsAndFollowsTheScrolling) {
    SignIn();
    const Ref<BattleLogPopup> popup = BattleLogPopup::Create(kMy);
    TheLog().SetCallbackLogPush([popup] { popup->UpdateCell(); });
    for (int i = 0; i < 14; ++i)
        TheLog().SetAndPushLog(EventKind::kSelect, kEnemy, 22000, -1, 0, true, false, kEnemy, 21001, -1, 0, i == 13);
    TheLog().PushLog(BattleLogValue::CreateTurn(kEnemy));
    TheLog().PushLog(BattleLogValue::CreateSoul(12, 9));
    TheLog().SetTmpLog(EventKind::kCombo);
    TheLog().SetTmpLogFromCard(kMy, 11000, 9, 12);
    for (int slot = 8; slot < 12; ++slot)
        TheLog().SetTmpLogToCard(kEnemy, 21000 + slot - 8, slot - 6, -3, false, true, slot);
    TheLog().PushLog();

    popup->OpenAlready();
    Tap("BattleLogActionCell");
    EXPECT_EQ(Find("Content/To")->ChildCount(), 4);
    // Rows without a SpriteWidget add no mark, so the 17 pushed entries give 15. The X at the end
    // is the row that was tapped.
    const auto edges = [] {
        std::string edges;
        for (const Ref<Object>& row : Find("ScrollView")->Children()) {
            if (const auto edge = row->GetComponent<SpriteWidget>())
                edges += edge->SpriteName() == "RowChosen" ? 'X' : '.';
        }
        return edges;
    };
    EXPECT_EQ(edges(), std::string(14, '.') + 'X');
    Snap("detail");
    Tap("From/CardUnit");
    Frames(15);
    Snap("focus");
    EXPECT_EQ(Text("Card/CardUnit/Frame/CardName"), CardMaster::Instance().GetValueFromPrimaryKey(11000)->_name);
    Tap("Card/CardUnit");
    WaitGone("CardFocus");

    EXPECT_EQ(Text("NowTurn"), "プレイヤーのターン");
    // The turn label follows the part of the list in view, so it changes after this drag of 500
    // along y. The 90 frames give the list time to come to rest.
    Drag({-250, 400}, {-250, 900});
    Frames(90);
    EXPECT_EQ(Text("NowTurn"), "相手プレイヤーのターン");

    popup->SetCloseEndCallback([] {});
    Tap("Popup/CloseButton");
    Frames(15);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(BattleLogPopupTest, AUnitWithoutAnAbilitySaysSoOnItsCard) {
    SignIn();
    // The unit is looked up by its empty comment, so the text expected below has to come from the
    // screen and not from the card's data.
    const auto plain = CardMaster::Instance().FindFirst(
        [](const CardMasterValue& card) { return card.IsCharacter() && card._comment.empty(); });
    ASSERT_TRUE(plain);
    const Ref<BattleLogPopup> popup = BattleLogPopup::Create(kMy);
    TheLog().SetCallbackLogPush([popup] { popup->UpdateCell(); });
    TheLog().SetTmpLog(EventKind::kCombo);
    TheLog().SetTmpLogFromCard(kMy, plain->_cardId, 2, 2);
    TheLog().SetTmpLogToCard(kEnemy, 21000, 2, -1, false, true, 8);
    TheLog().PushLog();
    popup->OpenAlready();
    Tap("BattleLogActionCell");
    EXPECT_EQ(Text("From/CardUnit/Frame/Detail"), "このユニットは能力を持ちません。");
    Tap("From/CardUnit");
    Frames(15);
    Snap("plain-focus");
    EXPECT_EQ(Text("Card/CardUnit/Frame/Detail"), "このユニットは能力を持ちません。");
}

}  // namespace
}  // namespace veltrune
