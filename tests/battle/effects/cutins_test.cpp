/*
 * Plays the battle and result cut-ins on a real UI root and checks what is on screen as time is
 * stepped on. The fixture creates the root, loads the actual master rows and sets up both players;
 * a test then starts a cut-in, advances with StepSeconds or StepUntil, and counts live components
 * or reads labels by path. A cut-in's Ref turns false once its object is destroyed, which is how
 * the tests see that it has ended. The times stepped are tied to the animations' lengths, so a
 * change in timing there must be followed here.
 */
#include <gmock/gmock.h>

#include "battle/model/board_fixture.h"
#include "battle/ui/battle_emotion.h"
#include "battle/ui/preparation_main_ui.h"
#include "battle/ui/result/result_main_ui.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/battle_emotion_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/rank_master.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/anim2d_preparation.h"
#include "fx/cutin/anim2d_result.h"
#include "fx/cutin/battle_cutins.h"
#include "fx/cutin/result_cutins.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

class BattleCutinsTest : public BoardFixture {
protected:
    BattleCutinsTest() {
        UIRootManager::Create();
        LoadRealRows<LeaderSkinMaster, BattleEmotionMaster, RankMaster, ClassMaster, ClassLevelMaster>();
        PlayerData::GetPlayerData(kMy)->Init({}, 100, 0, "あかつき", 0, 2);
        PlayerData::GetPlayerData(kEnemy)->Init({}, 200, 0, "たそがれ", 0, 1);
    }

    template <class... Tables>
    static void LoadRealRows() {
        // All documents of a table are gathered into one source first, so SetValue is called once
        // with the combined rows. The fold expression below runs this for the listed tables from
        // left to right.
        const auto load = [](BaseData& table) {
            server::MasterTable source;
            for (const Json& document : MasterDocuments(table.GetDataName())) source.Append(document);
            table.SetValue(server::PayloadOf(source.Rows()));
        };
        (load(Tables::Instance()), ...);
    }

    static void Fight(BattleKind kind) {
        BattleManager::Instance().Init(kind, kMy, kMy, BattleManager::EnemyType::kUser, 0, SingleDifficult::kHard);
    }
    // Takes the id of the first loaded rank row, so the tests name no particular rank; the rank
    // rows must be loaded by then.
    static uint32_t AnyRank() { return RankMaster::Instance().GetValueToList().front()->_rankId; }

    /// How many are in view.
    template <class T>
    static size_t Shown() {
        return UIRootManager::Root()->GetComponentsInChildren<T>().size();
    }

    static Ref<Anim2DResult> ShowResult(BattleResult result, bool hasRetired) {
        const auto param = std::make_shared<Anim2DResult::InitParam>();
        param->resultState = result;
        param->playerClass = CardClass::kSev;
        param->prevClassLv = 1;
        param->retireFlg = hasRetired;
        param->mySkinId = 100;
        param->enemySkinId = 200;
        const Ref<Anim2DResult> cutin = Anim2DResult::Create(param);
        cutin->SetReturnButtonCallback(nullptr);
        return cutin;
    }
};

TEST_F(BattleCutinsTest, TheVersusScreenIntroducesBothPlayersAndTossesTheCoin) {
    Fight(BattleKind::kRank);
    bool hasMet = false;
    const auto cutin = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DPreparation>();
    cutin->Play(PreparationMainUI::Create(false, true), false, {100, AnyRank()}, {200, AnyRank()},
                [&] { hasMet = true; });

    StepSeconds(2.5f);
    EXPECT_EQ(UiDriver::Text("PlayerData/Value"), "あかつき");
    EXPECT_EQ(UiDriver::Text("EnemyData/Value"), "たそがれ");
    // The shown text is the prefix and the master's message the whole, so a line that is still
    // being written out passes too.
    EXPECT_THAT(BattleEmotion::GetMessage(200, EmotionKind::kBattleStartHello),
                testing::StartsWith(UiDriver::Text("EnemyTalk")));
    EXPECT_EQ(Shown<RankLargeIcon>(), 2);
    EXPECT_EQ(Shown<ResultConsecutiveVictory>(), 1);

    // The callback comes first, with both rank icons already gone, and the cut-in destroys itself
    // some time after it.
    ASSERT_TRUE(StepUntil([&] { return hasMet; }));
    EXPECT_EQ(Shown<RankLargeIcon>(), 0);
    EXPECT_TRUE(StepUntil([&] { return !cutin; }));
}

TEST_F(BattleCutinsTest, TheTurnBannerCountsDownAndLightsOnlyThePlayersTurn) {
    struct Row {
        int turn;
        bool isMine;
        const char* words;
    };
    // Turns left are counted with the current one: with a maximum of 7, turn 1 gives 7 and turn 6
    // gives 7 - 6 + 1 = 2. Turn 7 would give 1, but has words of its own.
    for (const Row& row : {Row{1, true, "決着まで7ターン"}, {6, false, "決着まで2ターン"}, {7, true, "最終ターン"}}) {
        int lights = 0;
        const auto banner = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTurn>();
        banner->SetMaxTurnNum(7);
        banner->SetTurnNum(row.turn);
        banner->SetTurnLightCallback([&] { ++lights; });
        if (!row.isMine) banner->SetEnemyTurn();
        banner->Play("", "SceneStart", "SceneEnd", 1);
        StepSeconds(0.8f);
        EXPECT_EQ(UiDriver::Text("TurnLabel/Label"), row.words);
        StepSeconds(2);
        EXPECT_EQ(lights, row.isMine ? 1 : 0);
        banner->DestroySceneObject();
    }
}

TEST_F(BattleCutinsTest, TheRoulettePieceLastsUntilItsResultHasBeenSeen) {
    for (const bool isPremium : {false, true}) {
        const auto piece = Anim2DClassGeshPiece::Create(isPremium, isPremium);
        bool wasSeen = false;
        piece->SetAutoDestroy(true);
        piece->PlayAnimation([&] { wasSeen = true; });
        // The callback must have run by the time the piece is gone, hence the wait for the
        // destruction and not for the flag.
        ASSERT_TRUE(StepUntil([&] { return !piece; }));
        EXPECT_TRUE(wasSeen);
    }
}

TEST_F(BattleCutinsTest, AResultEndsOnTheResultScreenWhetherWatchedOrSkipped) {
    struct Row {
        BattleKind kind;
        BattleResult result;
        bool hasRetired;
        bool isSkipped;
        size_t spotlights;
    };
    const Row rows[] = {
        {BattleKind::kCasual, BattleResult::kWin, false, false, 1},
        {BattleKind::kCasual, BattleResult::kLose, true, true, 0},
        {BattleKind::kCasual, BattleResult::kDraw, false, false, 0},
        {BattleKind::kFriend, BattleResult::kLose, false, true, 1},
    };
    for (const Row& row : rows) {
        Fight(row.kind);
        const Ref<Anim2DResult> cutin = ShowResult(row.result, row.hasRetired);
        cutin->Skip();  // Too early to count.
        StepSeconds(2);
        EXPECT_EQ(Shown<Anim2DSpotlight>(), row.spotlights);
        EXPECT_EQ(Shown<ResultRetireUI>(), row.hasRetired ? 1 : 0);
        EXPECT_EQ(Shown<ResultSerifUI>(), 1);
        EXPECT_EQ(Shown<ResultMainUI>(), 0);

        if (row.isSkipped) {
            cutin->Skip();
            // No time is stepped after the skip, so the result screen must exist as soon as Skip
            // returns.
            EXPECT_EQ(Shown<ResultMainUI>(), 1);
        }
        StepSeconds(4.5f);
        // The counts are unsigned, so a sum of 0 means that none of the three kinds is left.
        EXPECT_EQ(Shown<Anim2DSpotlight>() + Shown<ResultRetireUI>() + Shown<ResultSerifUI>(), 0);
        EXPECT_EQ(Shown<ResultClassName>(), 1);
        ASSERT_EQ(Shown<ResultMainUI>(), 1);
        EXPECT_EQ(cutin->IsPlay(), row.kind != BattleKind::kFriend);

        UIRootManager::Root()->GetComponentInChildren<ResultMainUI>()->DestroySceneObject();
        cutin->DestroySceneObject();
        // One step lets both destructions take effect; otherwise the next row could count what
        // this one left.
        Step();
    }
}

TEST_F(BattleCutinsTest, RankNewsLeavesNothingBehind) {
    const Ref<Anim2DBase> news[] = {Anim2DResultRankUp::Create(AnyRank()), Anim2DPromotionHappen::Create()};
    StepSeconds(1.5f);
    // Both cut-ins run together, yet there is one icon, as the promotion news shows none.
    EXPECT_EQ(Shown<RankLargeIcon>(), 1);
    ASSERT_TRUE(StepUntil([&] { return !news[0] && !news[1]; }));
    EXPECT_EQ(Shown<RankLargeIcon>() + Shown<ResultMask>(), 0);
}

}  // namespace
}  // namespace veltrune
