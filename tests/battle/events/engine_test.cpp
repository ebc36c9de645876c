/*
 * Tests parts of the event engine that a finished board doesn't reveal: queue order, error logs, a
 * battle given up in mid-event, the number of random draws, the choice of debut supports and the
 * saving of effects. The queue is tested alone; the other tests use the rules fixture, which loads
 * small JSON rows, and then call the engine's classes directly or play a few moves.
 */
#include "battle/events/field_event_manager.h"
#include "battle/events/support/debut_support_variables.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_data.h"
#include "support/rules_fixture.h"

namespace veltrune {
namespace {

using EventEngineTest = RulesFixture;

// Looks the row up in the loaded table, so call it after Arrange has put the test's rows there.
SupportMasterValue::Ptr Support(uint32_t id) { return SupportMaster::Instance().GetValueFromPrimaryKey(id); }

TEST(FieldEventQueueTest, GivesTheLowestPriorityFirstAndTheOldestWithinOne) {
    FieldEventQueue queue;
    int slot = 0;
    for (const int priority : {0, 1000, -1000, 1, 0, -1000}) {
        queue.Enqueue(priority, std::make_shared<DignityEventModel>(slot++));
    }
    std::vector<int> order;
    while (const auto event = queue.Dequeue()) order.push_back(event->GetFieldIndex());
    // The slot records the order of arrival. Priority -1000 came with slots 2 and 5, 0 with 0 and
    // 4, 1 with 3 and 1000 with 1.
    EXPECT_EQ(order, (std::vector{2, 5, 0, 4, 3, 1}));

    queue.Enqueue(0, std::make_shared<DignityEventModel>(0));
    queue.SetAvailable(false);
    // One event was waiting and another is added while the queue is unavailable. A count of 0
    // means that the first was dropped and the second not taken in.
    queue.Enqueue(0, std::make_shared<DignityEventModel>(0));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(EventEngineTest, BadRowsAreLoggedAndTheBattleGoesOn) {
    Play({.rows = R"("support": [{"support_id": 100, "preset": "unit", "attach_equipment": 7},
                                 {"support_id": 101, "preset": "random_enemies", "target3_args": "many"},
                                 {"support_id": 102, "preset": "player", "random_discard": 1, "discard_args": "num:x"}])",
          .board = {{0, 1}},
          .moves = {moves::Cast(100, 0), moves::Use(0, 101, 0), moves::Cast(102), moves::Summon(2, 1)},
          .souls = {{0, 1}, {1, 2}}});
    // One error for each bad row: an unknown number for attach_equipment, "many" as a count, and
    // "num:x". The summon after them still arrives on slot 1.
    EXPECT_EQ(Log::TakeErrors().size(), 3u);
}

TEST_F(EventEngineTest, AnEventOfAGivenUpBattleEndsNoMore) {
    Arrange({.hand = {1, 2}});
    moves::Summon(3, 0)();
    // The move has queued the summon; this starts it without waiting for its end. The assertion
    // below makes sure that there is an open event to give up.
    FieldEventManager::Instance().EventStart();
    ASSERT_TRUE(FieldEventManager::Instance().IsEvent());

    // As at a retirement: the manager is replaced while the unit's entrance goes on, and the result takes the hand
    // away. The summon that was given up must not go on to end on the board and the hands, which would log an error.
    FieldEventManager::Instance().EventCancel();
    FieldEventManager::DelInstance();
    for (const Ref<FieldCardController>& card : Me().GetHandList()) card->DestroySceneObject();
    StepSeconds(3);
}

TEST_F(EventEngineTest, TargetingDrawsOncePerCandidateAndOnlyWhenItCuts) {
    Arrange({.rows = R"("support": [{"support_id": 100, "preset": "random_enemies", "target3_args": "2"},
                                    {"support_id": 101, "preset": "random_enemies", "target3_args": "3"},
                                    {"support_id": 102, "preset": "random_enemies", "target3_args": "2", "target1": 3}])",
             .board = {{0, 1}, {1, 1}, {8, 1}, {9, 1}, {10, 1}}});
    const struct {
        uint32_t supportId;
        bool getRandom;
        size_t targets;
        // Three enemies stand on 8 to 10. Picking 2 of 3 costs 3 draws; without getRandom all 3
        // come back at no cost, as they do when 3 are asked for. Support 102 picks from both
        // sides, so its 5 candidates cost 5 draws.
        int draws;
    } cases[] = {{100, true, 2, 3}, {100, false, 3, 0}, {101, true, 3, 0}, {102, true, 2, 5}};
    for (const auto& each : cases) {
        // A copy of the shared generator is moved on by hand. Equal states afterwards prove the
        // exact number of draws; one too many would shift every later random result.
        Random expected = Random::Shared();
        for (int i = 0; i < each.draws; ++i) expected.Next();
        const auto slots = SupportUtils::GetTargetFieldRange(FieldEventBase::SlotAt(0), *Support(each.supportId),
                                                             PlayerCamp::kMy, each.getRandom);
        EXPECT_EQ(slots.size(), each.targets) << each.supportId;
        EXPECT_EQ(Random::Shared().State(), expected.State()) << each.supportId;
    }
}

TEST_F(EventEngineTest, DebutSupportsAreSwappedByChargesAndJudgedForTheirOwnPlayer) {
    Arrange({.rows = R"("character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "7",
                                       "support_end_triggers": "0", "support_trigger_categories": "255"}],
                        "category_check": [{"check_id": 1, "category": 1}],
                        "charging_support": [{"charging_support_id": 1, "release_count": 1, "released_support_id": 101,
                                              "released_support_trigger": 8}],
                        "support": [{"support_id": 100, "preset": "unit", "use_field_check_id": 1, "charging_support_id": 1},
                                    {"support_id": 101, "preset": "enemy"}])",
             .deckClass = CardClass::kBrum,
             .board = {{8, 1}}});
    const auto unit = CharacterMaster::Instance().GetValueFromPrimaryKey(10);
    // The support needs a unit of category 1, and the one on the board is the enemy's. The same
    // unit therefore has no debut support for the local player, but has one for the opponent.
    EXPECT_FALSE(DebutSupportVariables(*unit, Me()).HasDebutSupport());
    EXPECT_EQ(DebutSupportVariables(*unit, *PlayerData::GetPlayerData(PlayerCamp::kEnemy)).MineTargetSupportId, 100u);

    // One charge is enough to release 101, which has no field check and so is open to the local
    // player. It moves to the other-side target, and the original id is kept beside it.
    Me().GetCharging().Charge(1);
    const DebutSupportVariables released(*unit, Me());
    EXPECT_EQ(released.OtherTargetSupportId, 101u);
    EXPECT_EQ(released.OriginalOtherTargetSupportId, 100u);
    EXPECT_EQ(released.MineTargetSupportId, 0u);
}

TEST_F(EventEngineTest, SavedEffectsKeepTheirOwnerAndACopiedSoulOutlastsTurns) {
    Arrange({.rows = R"("support": [{"support_id": 100, "soul": 4, "bind": 1, "enable_turn": 1}])"});
    SupportController effects;
    effects.AddSupport(Support(100), PlayerCamp::kEnemy, 0, -1, -1);
    // Silences the soul 4 added before it. The 5 added next still counts, so the total is 5 and
    // not 9; the order of these calls matters.
    effects.DisableSouls();
    effects.AddSupport(MakeSoulSupport(5), PlayerCamp::kMy, 0, -1, -1);
    SupportControllerSnapshot saved;
    effects.MakeToSnapshot(saved);

    SupportController restored;
    restored.InitFromSnapshot(PlayerCamp::kMy, Json(saved).get<SupportControllerSnapshot>());
    restored.TurnStart();
    // The bind was cast by the enemy, so the start of the local player's turn must not use up its
    // one turn. This fails if the caster's camp is lost on the way through JSON.
    EXPECT_TRUE(restored.IsBind());
    EXPECT_EQ(restored.GetTotalSoul(), 5);
}

}  // namespace
}  // namespace veltrune
