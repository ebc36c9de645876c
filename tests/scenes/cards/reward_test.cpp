/*
 * Checks how reward strings become names, ranks and pictures, and how rewards that did not fit are
 * announced. The strings go straight to RewardUtils and RewardItemIcon, while the notices are
 * raised through Hooks().openItemsExcess and closed by tapping their button. A counter raised by
 * the end callback shows when a chain of notices is over. The last test adds the click lock of
 * SceneBase, which the click that raised the notice still holds.
 */
#include "framework/framework.h"
#include "framework/game_hooks.h"
#include "scenes/cards/reward/reward_item_icon.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

using RewardTest = SignedInTest;

TEST_F(RewardTest, EachRewardHasItsNameRankAndPicture) {
    SignIn();
    struct Row {
        const char* reward;
        const char* words;
        int rank;
        const char* sprite;
    };
    const Ref<Object> root = WidgetManager::CreateTemplate("UI/Scenes/BattleScene/ResultMask")->Parent();
    // Several rows stand on the two sides of a boundary: 29 credits have rank 1 and 30 have rank
    // 2; 999 diamonds have rank 2 and 1000 have rank 3. Rank does not settle the picture: 1000,
    // 1200, 2200 and 3000 diamonds share rank 3 under four sprites.
    for (int place = 0; const Row& row : {Row{"1:29", "クレジット×29", 1, "Credit"},
                                          {"1:30", "クレジット×30", 2, "Credit2"},
                                          {"1:500", "クレジット×500", 3, "Credit3"},
                                          {"2:49", "エーテル×49", 1, "Ether"},
                                          {"2:100", "エーテル×100", 3, "Ether3"},
                                          {"3:99", "ダイヤ×99", 1, "Dia"},
                                          {"3:999", "ダイヤ×999", 2, "Dia2"},
                                          {"3:1000", "ダイヤ×1000", 3, "Dia4"},
                                          {"3:1200", "ダイヤ×1200", 3, "Dia3"},
                                          {"3:2200", "ダイヤ×2200", 3, "Dia5"},
                                          {"3:3000", "ダイヤ×3000", 3, "Dia6"},
                                          {"9:4:2", "レインボーカード×2", 3, "Card"},
                                          {"7:101:5", "×1", 3, "Icon"},
                                          {"6:1002", "×1", 2, ""},
                                          {"8:1101", "×1", 2, ""},
                                          {"4:11000:2", "×2", 3, ""}}) {
        SCOPED_TRACE(row.reward);
        EXPECT_TRUE(RewardUtils::GetNameAndNumber(row.reward).ends_with(row.words));
        EXPECT_EQ(RewardUtils::GetRewardRank(row.reward), row.rank);
        const auto icon = RewardItemIcon::Create(row.reward, root);
        EXPECT_EQ(icon->GetChildren<SpriteWidget>("SpriteIcon")->SpriteName(), row.sprite);
        EXPECT_EQ(icon->GetObject().GetComponentsInChildren<ImageWidget>().at(0)->Height(), 120);
        // Four icons to a row: place 5 lands at x = 1 * 200 - 300 = -100 and y = 300 - 1 * 200 =
        // 100.
        icon->SetLocalPosition(place % 4 * 200 - 300, 300 - place / 4 * 200, 0);
        ++place;
    }
    Frames(2);
    Snap("icons");
    EXPECT_EQ(RewardUtils::GetRewardTreasureTextureName("1:1,2:50"), "TreasureChest4");
    for (const char* malformed : {"", "1", "1:x", "1:5,"})
        EXPECT_THROW(RewardUtils::GetRewardRank(malformed), FormatError);
    // This has the same shape as 9:4:2 above, so it fails at the lookup of its id and not as a
    // malformed string.
    EXPECT_THROW(RewardUtils::GetRewardNameFromItemFormat("9:5:1"), std::out_of_range);
}

TEST_F(RewardTest, WhatDidNotFitIsToldOneNoticeAtATime) {
    SignIn();
    int ends = 0;
    Hooks().openItemsExcess(Json::object(), [&] { ++ends; }, false);
    Hooks().openItemsExcess({{"item", {{"a", "1:3"}}}, {"real_money", "7"}, {"card_point", 50}}, [&] { ++ends; }, true);
    for (const char* words : {"エーテル×50", "ダイヤ×7", "チケット×3"}) {
        WaitText(words);
        // The count is already 1 because the first call had nothing to tell and ended without a
        // notice. The second call's end comes only after its last notice is closed.
        EXPECT_EQ(ends, 1);
        Tap("CloseButton");
    }
    WaitGone("PresentItemsExcessPopup");
    EXPECT_EQ(ends, 2);

    // A malformed entry is left out; the rest are told and the chain still ends.
    Hooks().openItemsExcess({{"game_money", "lots"}, {"item", {{"a", "1-3"}, {"b", "1:4"}}}}, [&] { ++ends; }, false);
    ExpectErrors("Left out an overflow");
    WaitText("チケット×4");
    Tap("CloseButton");
    WaitGone("ItemsExcessPopup");
    EXPECT_EQ(ends, 3);
}

// A notice raised while another click is still being processed takes touches at once; the late end of that click
// then frees no lock taken after it.
TEST_F(RewardTest, ANoticeTakesTouchesWhileTheClickThatRaisedItRuns) {
    // Returning true keeps the click lock after the run, until EndClickProcess is called with the
    // same source.
    struct Source : IClickProcess {
        Action run;
        bool RunClickProcess() override {
            Call(run);
            return true;
        }
    };
    SignIn();
    int ends = 0;
    Source raising;
    raising.run = [&] { Hooks().openItemsExcess({{"game_money", 120}}, [&] { ++ends; }, false); };
    SceneBase::TryClickProcess(raising);
    WaitText("クレジット×120");
    Tap("CloseButton");
    WaitGone("ItemsExcessPopup");
    EXPECT_EQ(ends, 1);

    WaitUntil([] { return !SceneBase::IsClickLocked(); }, "the close button's lock to end");
    Source later;
    SceneBase::TryClickProcess(later);
    // The first click ends while the second holds the lock. The lock must stay, since
    // EndClickProcess may release only what its own source took.
    SceneBase::EndClickProcess(raising);
    EXPECT_TRUE(SceneBase::IsClickLocked());
    SceneBase::EndClickProcess(later);
    EXPECT_FALSE(SceneBase::IsClickLocked());
}

}  // namespace
}  // namespace veltrune
