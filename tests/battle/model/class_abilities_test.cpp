/*
 * Checks two class mechanics: a pair of roulette wheels, standard and premium, and a count of
 * charges that makes a support's release available. The roulette tests turn a fresh Roulette and
 * read it back as an animation source or as its serialized record, which lets whole states be
 * compared. Order of calls matters, since a full lap moves play to the other wheel and later calls
 * act on the wheel then in play.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/model/charging.h"
#include "battle/model/roulette.h"
#include "data/master/support_master.h"
#include "data/master_files.h"
#include "support/engine_fixture.h"

namespace veltrune::ClassAbility {
namespace {

using enum RouletteResult;

class ClassAbilityTest : public EngineFixture {};

Json Saved(const Roulette& roulette) {
    Roulette::SerializableObject record;
    roulette.Serialize(record);
    return record;
}

TEST_F(ClassAbilityTest, ALapEitherWayChangesTheWheelAndADryRunForetellsIt) {
    // Slots run from 1 to 9 and play starts at standard slot 1. Turning 9 gives 10, so the premium
    // wheel is entered at 1 and the standard one stays at 9; turning -1 gives 0, so the premium
    // wheel is entered at 9. Turning 18 makes two laps, back to standard slot 1.
    const struct {
        std::vector<int16_t> turns;
        RouletteResult result;
        bool isPremium;
        int standardSlot, premiumSlot;
    } cases[] = {
        {{0}, kMiss, false, 1, 0},     {{3}, kHit, false, 4, 0},      {{9}, kHit, true, 9, 1},
        {{-1}, kHit, true, 0, 9},      {{7, 3}, kHit, true, 9, 2},    {{18}, kMiss, false, 1, 9},
        {{9, -1}, kMiss, false, 9, 0}, {{-1, -2}, kMiss, true, 0, 7},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.turns));
        Roulette roulette(true);
        RouletteResult result = kNone;
        for (const int16_t count : each.turns) {
            const Json before = Saved(roulette);
            const Roulette::Outcome foretold = roulette.TurnDryRun(count);
            EXPECT_EQ(Saved(roulette), before);
            result = roulette.Turn(count);
            EXPECT_EQ(foretold.result, result);
            EXPECT_EQ(foretold.isPremiumMode, roulette.IsPremiumMode());
        }
        const auto view = roulette.CreateSpriteAnimationSource();
        EXPECT_EQ(std::tuple(result, view.isPremium, view.standardSlotId, view.premiumSlotId),
                  std::tuple(each.result, each.isPremium, each.standardSlot, each.premiumSlot));
    }
}

TEST_F(ClassAbilityTest, ChangingResultsTouchesOnlyTheWheelInPlay) {
    Roulette roulette(true);
    EXPECT_TRUE(roulette.ChangeResults(2));
    roulette.Turn(-1);
    EXPECT_TRUE(roulette.ChangeResults(-9));
    // The loss of 9 left the premium wheel without hits, so nothing remains to change and the call
    // returns false.
    EXPECT_FALSE(roulette.ChangeResults(-1));

    const auto view = roulette.CreateSpriteAnimationSource();
    EXPECT_EQ(std::ranges::count(view.standardResults, kHit), 6);
    EXPECT_EQ(std::ranges::count(view.premiumResults, kHit), 0);
}

TEST_F(ClassAbilityTest, AChanceOnTheStandardWheelSwapsTheWheelsBackWhereverItEnds) {
    Roulette roulette(true);
    roulette.Turn(5);
    // Play is at slot 6 when the wheels swap. Turning 4 makes 10, a lap, which leads to the other
    // wheel at slot 1; the swap back then makes that the premium slot.
    roulette.BeginGreatReversalChance();
    EXPECT_TRUE(roulette.IsPremiumMode());
    roulette.Turn(4);
    EXPECT_FALSE(roulette.IsPremiumMode());
    roulette.EndGreatReversalChance();
    EXPECT_TRUE(roulette.IsPremiumMode());
    EXPECT_EQ(roulette.CreateSpriteAnimationSource().premiumSlotId, 1);
}

TEST_F(ClassAbilityTest, AChanceOnThePremiumWheelIsUndoneEvenAfterAResume) {
    Roulette roulette(true);
    roulette.Turn(-1);
    roulette.ChangeResults(-3);
    const Json before = Saved(roulette);
    roulette.BeginGreatReversalChance();
    EXPECT_EQ(std::ranges::count(roulette.CreateSpriteAnimationSource().premiumResults, kHit), 9);

    const auto record = Saved(roulette).get<Roulette::SerializableObject>();
    Roulette resumed(true, &record);
    // The record must carry the results from before the chance beside the nine temporary hits, or
    // a resumed roulette could not restore them.
    resumed.EndGreatReversalChance();
    EXPECT_EQ(Saved(resumed), before);
}

TEST_F(ClassAbilityTest, OtherClassesHaveNoRoulette) {
    Roulette none(false);
    none.BeginGreatReversalChance();
    EXPECT_EQ(none.Turn(9), kNone);
    EXPECT_FALSE(none.IsPremiumMode());
    EXPECT_FALSE(none.ChangeResults(1));
    EXPECT_THROW(none.CreateSpriteAnimationSource(), std::logic_error);
}

TEST_F(ClassAbilityTest, AReleaseNeedsItsChargesAndTheChargeStaysInRange) {
    FillMaster<SupportMaster>(R"([{"support_id": 1, "charging_support_id": 7}])");
    FillMaster<ChargingSupportMaster>(R"([{"charging_support_id": 7, "release_count": 3, "released_support_id": 2}])");
    Charging charging(true);
    const struct {
        int change, charge;
        bool isUsable;
    } steps[] = {{2, 2, false}, {1, 3, true}, {4, 5, true}, {-7, 0, false}};
    for (const auto& step : steps) {
        // The count stays within 0 to 5: 3 + 4 stops at 5, and 5 - 7 stops at 0.
        step.change > 0 ? charging.Charge(step.change) : charging.Consume(-step.change);
        EXPECT_EQ(charging.ChargedCount(), step.charge);
        EXPECT_EQ(charging.FindUsableChargingSupportMasteData(0, 1) != nullptr, step.isUsable);
    }
}

}  // namespace
}  // namespace veltrune::ClassAbility
