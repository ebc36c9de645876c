/*
 * Plays a hand card that has two debut supports and compares the souls on the board afterwards,
 * with and without the watched flag and with or without a target.
 */
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "support/rules_fixture.h"

namespace veltrune {
namespace {

using SummonFromHandTest = RulesFixture;

TEST_F(SummonFromHandTest, APlayDecidedElsewhereBringsItsDebutSupports) {
    struct Case {
        bool isWatched;
        int target;
        std::map<int, int> souls;
    };
    // The card has soul 2 and the unit on slot 8 has 5. A watched play runs both supports: 2 + 10
    // = 12 for the card and 5 - 1 = 4 for the target. With target -1 the damage finds no unit and
    // slot 8 keeps its 5.
    for (const Case& each : std::vector<Case>{
             {false, 8, {{0, 2}, {8, 5}}},
             {true, 8, {{0, 12}, {8, 4}}},
             {true, -1, {{0, 12}, {8, 5}}},
         }) {
        Restart();
        Arrange({.rows = R"("character": [{"character_id": 10, "soul": 2, "support_ids": "100:101",
                                           "support_triggers": "8:7", "support_end_triggers": "0:0",
                                           "support_trigger_categories": "255:255"}],
                            "support": [{"support_id": 100, "preset": "enemy", "damage": 1},
                                        {"support_id": 101, "preset": "unit", "soul": 10}])",
                 .board = {{8, 5}},
                 .hand = {10}});
        const Ref<FieldCardController> card = Me().GetHand(0);
        Me().UseCard(card);
        int calls = 0;
        card->PlaySummon(
            false, Field::GetFieldControllerFromFieldIndex(0), [&](bool) { ++calls; }, -1, each.target, each.isWatched);

        ASSERT_TRUE(StepUntil([&] { return !card; }, 300));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Souls(), each.souls);
    }
}

}  // namespace
}  // namespace veltrune
