/*
 * Exercises the battle board, where slots 0 to 7 belong to the local player and 8 to 15 to the
 * enemy. Most tests place units or cast supports on slots, then query areas, targets, trap counts
 * or saved records, or let the death check remove units and total each player's soul. The last two
 * drive the battle manager's turn clock instead. Queries answer at once, while deaths and turn
 * time need stepped frames.
 */
#include <gmock/gmock.h>

#include "battle/events/move_referee.h"
#include "battle/model/board_fixture.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "engine/core/random.h"
#include "engine/core/real_time.h"
#include "engine/scene/camera.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FieldTest : public BoardFixture {};

TEST_F(FieldTest, AreasAndTheSummonOrder) {
    const Field& side = *Field::GetField(kMy);
    // Neighbours stop at the end of a row of four, so 3 and 4 are not adjacent. Slot 9 lies on the
    // other side, so this side returns nothing for it.
    EXPECT_THAT(Indexes(side.GetFieldSideRow(Slot(3))), ElementsAre(2));
    EXPECT_THAT(Indexes(side.GetFieldSideRow(Slot(4))), ElementsAre(5));
    EXPECT_THAT(Indexes(side.GetFieldSideRow(Slot(9))), IsEmpty());
    EXPECT_THAT(Indexes(side.GetFieldSideBoth(Slot(2))), ElementsAre(3, 1, 6));
    EXPECT_THAT(Indexes(side.GetAttackRangeFieldControllerList(AttackRange::kLine, Slot(5))), ElementsAre(5, 1));
    EXPECT_THAT(Indexes(side.GetAttackRangeFieldControllerList(AttackRange::kRow, Slot(5))), ElementsAre(4, 5, 6, 7));

    for (const int index : {8, 11, 14}) Put(index, R"("soul": 1)");
    // Free slots do not come in index order: 9 and 10 from the first row of four precede 15, 13
    // and 12 from the second.
    EXPECT_THAT(Field::GetField(kEnemy)->CreateSummonableFieldIndexes(), ElementsAre(9, 10, 15, 13, 12));

    // The opponent numbers the board from its own side, so an index shifts by 8 and wraps: 7
    // becomes 15 and 15 becomes 7. The values outside the board, -5 and 16, give -1.
    for (const auto& [peer, own] : {std::pair{-5, -1}, {0, 8}, {7, 15}, {8, 0}, {15, 7}, {16, -1}}) {
        EXPECT_EQ(Field::ConvertVersusFieldIndex(peer), own);
    }
}

TEST_F(FieldTest, SlotsLieWhereTheTutorialMarksThemAndArePickedThere) {
    const float columns[] = {-383, -125, 130, 381};
    const float rows[] = {-85, -310};
    // One occupied slot shows that picking also works where a unit stands.
    Put(2, R"("soul": 1)");
    for (int index = 0; index < Field::kFieldObjectMax; ++index) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(Slot(index)->GetPosition());
        EXPECT_NEAR(screen.x - 720, columns[index % 4], 4);
        EXPECT_NEAR(screen.y - 960, rows[index / 4], 4);

        const Vec3 above = Slot(index)->GetPosition() + Vec3(2, 100, -2);
        EXPECT_EQ(Field::GetField(kMy)->GetFieldDataFromRaycast(above), Slot(index));
        EXPECT_FALSE(Field::GetField(kEnemy)->GetFieldDataFromRaycast(above));
    }
}

TEST_F(FieldTest, ProtectionHidingAndRowsLimitTheTargets) {
    const auto targets = [](AttackRange range, Ref<FieldCharacterController> attacker = nullptr) {
        FieldControllerList slots = Field::GetField(kEnemy)->GetFieldAll();
        std::erase_if(slots, [&](const auto& slot) { return !slot->AvailableAttackTarget(range, attacker); });
        return Indexes(slots);
    };
    Put(9, UnitCard(R"("soul": 1)", R"("rare": 1, "category": 3)"));
    Put(14, R"("soul": 1, "protection": 1)");
    // The protecting unit at 14 shuts out the one at 9, even for the front row attack below, which
    // cannot reach 14 and so finds no target.
    EXPECT_THAT(targets(AttackRange::kSingle), ElementsAre(14));
    EXPECT_THAT(targets(AttackRange::kFrontRow), IsEmpty());

    Cast(14, R"("hide": 1)");
    const auto attacker = Put(0, R"("soul": 1)");
    // Hiding takes 14 out of the targets and also ends its cover for 9.
    EXPECT_THAT(targets(AttackRange::kSingle, attacker), ElementsAre(9));
    Cast(0, R"("charm": 1)");
    EXPECT_THAT(targets(AttackRange::kSingle, attacker), IsEmpty());
}

TEST_F(FieldTest, TargetQueriesDrawOnlyWhenTheyCut) {
    for (const int index : {0, 1, 2}) Put(index, fmt::format(R"("soul": {})", index + 2));
    const Field& side = *Field::GetField(kMy);
    const auto support = Support(R"("target_range_myself": 0)");
    const Random before = Random::Shared();
    // Draws from copies of both generators, so the check itself leaves the shared one where it
    // was.
    const auto drewAs = [](Random expected) {
        return Random(Random::Shared()).Range(0, 1 << 30) == expected.Range(0, 1 << 30);
    };

    // Leaving out slot 1 leaves exactly the two slots asked for, so no draw is needed. The next
    // query passes false last and gets all three slots despite its count of 1.
    EXPECT_THAT(Indexes(side.GetFieldRandomMultiple(2, Slot(1), *support, true)), ElementsAre(0, 2));
    EXPECT_THAT(Indexes(side.GetFieldRandomMultiple(1, nullptr, *support, false)), ElementsAre(0, 1, 2));
    EXPECT_THAT(Indexes(side.GetFieldUnitSoul(3, ">=", 2, nullptr, true)), ElementsAre(1, 2));
    EXPECT_TRUE(drewAs(before));

    EXPECT_EQ(side.GetFieldRandomMultiple(1, -1).size(), 1u);
    Random expected = before;
    // Cutting three slots down to one takes three draws, not one.
    for (int draw = 0; draw < 3; ++draw) expected.Range(0, 3);
    EXPECT_TRUE(drewAs(expected));
}

TEST_F(FieldTest, TheDeathCheckWaitsForTheDeadAndScoresTheLiving) {
    bool ranAtOnce = false;
    Put(0, R"("soul": 4)");
    Field::DeadOrAlive([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);

    const auto host = Put(2, R"("soul": 1)");
    Put(3, R"("soul": 1)");
    Put(8, R"("soul": 3)");
    Put(9, R"("soul": 9)");
    // Slot 8 gains 2 only while the unit at 2 stays. That unit falls to 1 - 1 = 0 in the same
    // check, so the enemy's total must come to 3, not 5.
    Cast(8, R"("soul": 2)", 2);
    Cast(2, R"("damage": 1)");
    Cast(3, R"("damage": 5)");
    Cast(9, R"("destruction": 1)");
    Await(Field::DeadOrAlive);

    EXPECT_FALSE(host);
    EXPECT_THAT(Indexes(Field::SelectAllFieldControllersWhereSummoned()), ElementsAre(0, 8));
    EXPECT_EQ(PlayerData::GetPlayerData(kMy)->GetSoul(), 4);
    EXPECT_EQ(PlayerData::GetPlayerData(kEnemy)->GetSoul(), 3);
    EXPECT_EQ(PlayerData::GetPlayerData(kMy)->GetTrash().Entities().size(), 2u);
}

TEST_F(FieldTest, TheTrapCounterCountsSlotsAndFollowsExpiry) {
    std::vector<int> counts;
    Field& side = *Field::GetField(kMy);
    side.PlacedTrapCounter().AddOnChanged(side, [&](int count) { counts.push_back(count); });
    Cast(0, R"("target2": 2)");
    Cast(0, R"("target2": 2)");
    Cast(1, R"("target2": 2, "enable_turn": 1)");
    Cast(8, R"("target2": 2, "enable_turn": 1)");
    EXPECT_TRUE(Slot(8)->FindChild("Controller/TrapSet"));

    Slot(0)->ActivateTrap();
    PassTurn();
    PassTurn();
    // The second trap on slot 0 and the one on enemy slot 8 cause no change. The count rises to 2
    // with slots 0 and 1, then drops once for slot 0's activation and once for slot 1's expiry.
    EXPECT_THAT(counts, ElementsAre(1, 2, 1, 0));
    EXPECT_FALSE(Slot(8)->FindChild("Controller/TrapSet"));
}

TEST_F(FieldTest, ASlotComesBackFromItsRecord) {
    const auto unit = Put(9, R"("soul": 5, "double_attack": 1, "dignity": 1)");
    Cast(9, R"("soul": 2, "damage": 3, "protection": 1)");
    Cast(9, R"("target2": 2)");
    unit->AddSacrificedSoul(4);
    unit->Attack(-1, 0);
    FieldControllerSnapshot saved;
    Slot(9)->MakeToSnapshot(saved);

    // The old unit goes first, so the one found afterwards is built from the record.
    unit->DestroySceneObject();
    Slot(9)->InitFromSnapshot(Json(saved).get<FieldControllerSnapshot>());
    StepSeconds(2);
    FieldControllerSnapshot restored;
    Slot(9)->MakeToSnapshot(restored);
    EXPECT_EQ(Json(restored), Json(saved));
    // Its own 5, plus 2 from the support, minus 3 damage, plus 4 sacrificed, makes 8.
    EXPECT_EQ(Slot(9)->GetFieldCharacter()->GetNowSoul(), 8);
}

TEST_F(FieldTest, AResumedTurnRunsOutOnTheTimeItHadLeft) {
    BattleManager& battle = BattleManager::Instance();
    battle.Init(BattleKind::kRank, kEnemy, kMy, BattleManager::EnemyType::kUser, 0, SingleDifficult::kEasy);
    battle.SetNextThinkTime(86);
    battle.ResumeThinkTime();
    int frames = 0;
    EXPECT_TRUE(StepUntil([&] { return ++frames, battle.IsEndTime(); }));
    // A turn lasts 90 s, so 86 s already used leave 4 s of 30 frames each.
    EXPECT_NEAR(frames, 4 * 30, 2);

    battle.TurnEnd();
    battle.TurnStart();
    EXPECT_EQ(battle.GetTurnCnt(), 1);
    EXPECT_EQ(battle.GetThinkTime(), 0);
}

TEST_F(FieldTest, AStalledProcessLosesNoneOfTheTurnsTime) {
    // A third of a minute of frames, then the process stops for a minute and the frame clock gives that up: both the
    // turn's own count and the referee of the other's abort go by the time that passed.
    BattleManager& battle = BattleManager::Instance();
    for (const PlayerCamp turn : {kMy, kEnemy}) {
        SCOPED_TRACE(turn == kMy ? "this side's turn" : "the other's turn");
        battle.Init(BattleKind::kRank, kMy, turn, BattleManager::EnemyType::kUser, 0, SingleDifficult::kEasy);
        battle.TurnStart();
        const auto count = [&] { return turn == kMy ? battle.IsEndTime() : battle.IsEndTimeToEnemy(); };
        for (int frame = 0; frame < 20 * Time::kFrameRate; ++frame) {
            Step();
            ASSERT_FALSE(count());
        }
        // An empty result accepts the abort, so a value here is a refusal.
        if (turn == kMy) EXPECT_NE(MoveReferee::JudgeTurnAbort(false), std::nullopt) << "20 s in is too soon";
        RealTime::GiveUp(60);
        Step();
        // A single count after the stall must take in the whole minute: 20 + 60 = 80 s, 10 short
        // of the limit.
        EXPECT_FALSE(count());
        EXPECT_NEAR(battle.GetThinkTime(), 80, 0.1);
        if (turn == kMy)
            EXPECT_EQ(MoveReferee::JudgeTurnAbort(false), std::nullopt) << "80 s in by the time that passed";
        // Counted once a frame, as the scene does.
        int frames = 0;
        // The cap of 20 s ends the loop even if the turn does not run out.
        do {
            Step();
        } while (++frames < 20 * Time::kFrameRate && !count());
        EXPECT_NEAR(frames, 10 * Time::kFrameRate, 2) << "the turn runs out 90 s after it began";
    }
}

}  // namespace
}  // namespace veltrune
