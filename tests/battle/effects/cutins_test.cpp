#include "../model/board_fixture.h"
#include "framework/scene/ui_root_manager.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/battle_cutins.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

class BattleCutinsTest : public BoardFixture {
protected:
    BattleCutinsTest() { UIRootManager::Create(); }
};

TEST_F(BattleCutinsTest, TheTurnBannerCountsDownAndLightsOnlyThePlayersTurn) {
    struct Row {
        int turn;
        bool isMine;
        const char* words;
    };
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
        ASSERT_TRUE(StepUntil([&] { return !piece; }));
        EXPECT_TRUE(wasSeen);
    }
}

}  // namespace
}  // namespace veltrune
