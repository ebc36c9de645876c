/*
 * Plays ability effects with callbacks that only record, then compares what was struck, in what
 * order, and how long the end took. `Strike` and `End` write to the shared `steps`, and making a
 * new `End` empties it, so each play needs its own. `ExpectEndAfter` steps until the end is
 * recorded and then runs on, which lets the comparison that follows it catch a late strike or a
 * second end.
 */
#include <gmock/gmock.h>

#include "battle/model/board_fixture.h"
#include "battle/model/player/field_card_controller.h"
#include "data/master/cosmetic_masters.h"
#include "engine/core/time.h"
#include "fx/ability/support_effect_manager.h"

namespace veltrune {
namespace {

using enum SupportEffectKind;
using testing::ElementsAre;

/// A delayed step may come a few frames late, but never early.
constexpr float kSlack = 0.25f;

class AbilityEffectsTest : public BoardFixture {
protected:
    AbilityEffectsTest() { AddRow<SleeveMaster>("sleeve_id", 1001, ""); }

    static SupportMasterValue::Ptr Ability(uint32_t id, const std::string& columns = R"("damage": 1)") {
        return AddRow<SupportMaster>("support_id", id, columns);
    }

    // Slot 12 is recorded as "12+" with the flag and as "12" without it.
    SlotEffectCall::Function Strike() {
        return [this](Ref<FieldController> slot, bool withCommonEfect) {
            steps.push_back(fmt::format("{}{}", slot->GetFieldIndex(), withCommonEfect ? "+" : ""));
        };
    }
    Action End() {
        // Clears when `End()` is called, not when the returned action runs. As an argument it is
        // evaluated before the effect starts, so no strike of the new play is lost.
        steps.clear();
        return [this] { steps.push_back("end"); };
    }

    /// Waits for the end, which must take this long, and then for anything that wrongly follows it.
    void ExpectEndAfter(float seconds) {
        int frames = 0;
        // Gives up after 600 frames. If the end is already recorded, no frame is stepped and the
        // time is 0.
        for (; frames < 600 && std::ranges::count(steps, "end") == 0; ++frames) Step();
        EXPECT_GE(frames * Time::kStep, seconds - 0.01f);
        // For 0.6 seconds the accepted time is 0.59 to 0.85. For 0 there is no slack: the end must
        // have come from within `PlayEffect`.
        EXPECT_LE(frames * Time::kStep, seconds == 0 ? 0 : seconds + kSlack);
        StepSeconds(1.2f);
    }

    const SupportEffectManager& effects = SupportEffectManager::Instance();
    /// The slots that were struck, with "+" where the rules were asked for their own particles.
    std::vector<std::string> steps;
};

TEST_F(AbilityEffectsTest, EveryKindStrikesItsTargetsInOrderAndEndsOnce) {
    // Gives the time to the end, whether strikes carry the "+", and the ability's id.
    struct Row {
        SupportEffectKind kind;
        float seconds;
        bool withCommonEfect = true;
        uint32_t supportId = 999;
    };
    // `kCharacterUnique` is listed with several ids because its time and mark depend on the
    // ability.
    const Row rows[] = {
        {kHomingArrow, 0.6f},
        {kHomingArrow2, 0.6f},
        {kHomingMagic, 1.5f},
        {kHomingMagic2, 1.5f},
        {kHomingSlash, 1.2f},
        {kMagicDamage, 1},
        {kDirectDamage, 0.3f},
        {kDirectDamageRud, 1.2f},
        {kFullUpAll, 0, false},
        {kDebris, 0},
        {kArrowDamage, 1},
        {kMagicAtkAll, 0.7f},
        {kBlowDamage, 1},
        {kFireMagicDamage, 1, false},
        {kIceMagicDamage, 1, false},
        {kLightningMagicDamage, 0, false},
        {kDarkMagicDamage, 2, false},
        {kCharacterUnique, 0, false},
        {kCharacterUnique, 0.8f, true, 20210001},
        {kCharacterUnique, 1, true, 410002},
        {kCharacterUnique, 0, true, 910001},
    };
    for (const Row& row : rows) {
        // From a unit, and from a card that has no slot.
        for (const int source : {1, -1}) {
            SCOPED_TRACE(
                fmt::format("kind {}, ability {}, from {}", static_cast<int>(row.kind), row.supportId, source));
            // Slot 12 is given before 3, so a play that sorted its targets by index would fail.
            effects.PlayEffect(row.kind, Ability(row.supportId), kMy, source, {Slot(12), Slot(3)}, Strike(), End());
            ExpectEndAfter(row.seconds);
            const std::string mark = row.withCommonEfect ? "+" : "";
            EXPECT_THAT(steps, ElementsAre("12" + mark, "3" + mark, "end"));
        }
    }
}

TEST_F(AbilityEffectsTest, TheForgeActsOnItsOwnSlot) {
    // The targets are 8 and 9, yet the one strike expected is on slot 2, where the ability comes
    // from.
    effects.PlayEffect(kCharacterUnique, Ability(110001), kMy, 2, {Slot(8), Slot(9)}, Strike(), End());
    ExpectEndAfter(2.5f);
    EXPECT_THAT(steps, ElementsAre("2+", "end"));

    // With no slot of its own there is nothing to strike, and the end must come without a single
    // step.
    effects.PlayEffect(kCharacterUnique, Ability(110001), kMy, -1, {Slot(8)}, Strike(), End());
    EXPECT_THAT(steps, ElementsAre("end"));
}

TEST_F(AbilityEffectsTest, TheClockReturnsItsTargetsToTheHandItself) {
    // Slot 10 is also a target but gets no unit. The hand must then hold 2 cards, so the empty
    // slot adds none.
    for (const int index : {8, 9}) Put(index, R"("soul": 3)");
    effects.PlayEffect(kCharacterUnique, Ability(210061), kMy, 2, {Slot(8), Slot(9), Slot(10)}, Strike(), End());
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
    // The strike callback is never used here; the effect moves the cards without it.
    EXPECT_THAT(steps, ElementsAre("end"));
    EXPECT_FALSE(Field::GetField(kEnemy)->IsSummon());
    EXPECT_EQ(PlayerData::GetPlayerData(kEnemy)->GetHandCount(), 2);
}

TEST_F(AbilityEffectsTest, RepeatedHitsComeInWavesUntilNoTargetIsLeft) {
    const auto ability = Ability(999, R"("target1": 2, "target2": 1, "target3": 2, "repeat_damage_cnt": 2)");
    // The board is still empty, so the effect ends at once with no strike.
    effects.PlayEffect(kBlowDamage, ability, kMy, 1, 8, Strike(), End());
    EXPECT_THAT(steps, ElementsAre("end"));

    for (const int index : {8, 9}) Put(index, R"("soul": 3)");
    // A repeat count of 2 gives three waves, the first and two more, so two units take six
    // strikes. The recording callback does no damage, which keeps both units there for every wave.
    for (const auto& [kind, seconds] : {std::pair{kBlowDamage, 1.5f}, {kHomingMagic, 1.65f}, {kIceMagicDamage, 0}}) {
        effects.PlayEffect(kind, ability, kMy, 1, 8, Strike(), End());
        ExpectEndAfter(seconds);
        EXPECT_THAT(steps, ElementsAre("8+", "9+", "8+", "9+", "8+", "9+", "end"));
    }
}

TEST_F(AbilityEffectsTest, HandCardsGetTheEffectOfTheAbilitysOwner) {
    // This character lists ability 500 and not 501, which is the difference between the first two
    // plays below.
    AddRow<CharacterMaster>("character_id", 21000, R"("support_ids": "500", "support_triggers": "1",
        "support_end_triggers": "0", "support_trigger_categories": "0")");
    const CardEffectCall::Targets cards = {FieldCardController::Create(kMy, UnitCard(R"("soul": 1)"), 0)};
    const auto strike = [this](Ref<FieldCardController>, bool flag) { steps.push_back(flag ? "card+" : "card"); };

    effects.PlayEffect(kCharacterUnique, Ability(500), kMy, 1, cards, strike, End());
    ExpectEndAfter(0.8f);
    EXPECT_THAT(steps, ElementsAre("card+", "end"));
    // No character lists 501, so the card is struck at once and without the mark.
    effects.PlayEffect(kCharacterUnique, Ability(501), kMy, 1, cards, strike, End());
    EXPECT_THAT(steps, ElementsAre("card", "end"));
    // On a hand card this kind asks for the common particles, while on slots the first test
    // expects it not to.
    effects.PlayEffect(kFullUpAll, Ability(500), kMy, 1, cards, strike, End());
    EXPECT_THAT(steps, ElementsAre("card+", "end"));
}

}  // namespace
}  // namespace veltrune
