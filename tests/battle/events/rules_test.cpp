/*
 * Checks the battle rules with tables of small cases, each a few JSON master rows, a starting
 * board, moves, and the souls, hand and trash expected at the end. One parameterised test hands
 * every case to the fixture's Play, and the tables are attached to it at their ends, grouped by
 * theme. Slots 0-7 are the local player's and 8-15 the opponent's. Unless a case's rows say
 * otherwise, a unit's small card id is also its soul, so {8, 5} puts a unit of soul 5 on slot 8,
 * and the expected numbers can be worked out by hand. Helpers build the moves and checks that
 * several cases share.
 */
#include "battle/events/field_event_manager.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/ui/log/battle_log_manager.h"
#include "engine/base/text.h"
#include "support/rules_fixture.h"

namespace veltrune {
namespace {

using namespace moves;

// Checks in the tables are lambdas outside the fixture, so they reach units through this. The slot
// is looked up at each call and gives the unit that stands there at that moment, which matters
// after a transformation or an evolution.
Ref<FieldCharacterController> At(int slot) { return RulesFixture::UnitAt(slot); }

// Index 0 is the oldest entry. In the first case below it holds the kill, and the last index holds
// the draw that the kill set off.
BattleLogValue::Ptr LogEntry(int index) { return BattleLogManager::Instance().GetLog(index); }

// The only test body for all tables in this file. A new rule needs a new case, not a new test,
// unless a case cannot express it.
TEST_P(RulesTest, ComesOutAsTheCardsSay) { Play(GetParam()); }

// Who is hit, and with what. In the areas case the row attack takes 1 from slots 8 and 11 but not
// from 12 in the back row. The units beside slot 1 gain 1, and the category filter takes 2 from
// the units 5 and 7 but not from 6. All but the user on slot 5 then gain 10, so slot 8 ends at 5 -
// 1 - 2 + 10 = 12. In the case without a target slot, "soul:me" compares with the user's 4, so the
// unit of 3 is hit and the one of 4 is not.
const RulesCase kTargets[] = {
    {.name = "AKillSetsOffADeathSupportAndBothAreLogged",
     .rows = R"("character": [{"character_id": 10, "soul": 2, "support_ids": "101", "support_triggers": "6",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "any_unit", "damage": 2, "support_effect_kind": 2},
                            {"support_id": 101, "preset": "player", "draw_cnt": 2}])",
     .board = {{0, 5}, {1, 10}},
     .deck = {3, 4, 5},
     .moves = {Use(0, 100, 1)},
     .souls = {{0, 5}},
     .handAfter = CardIds{3, 4},
     .trashAfter = CardIds{10},
     .check =
         [] {
             // After the kill the player's soul equals that of the one unit left on its side.
             EXPECT_EQ(RulesFixture::Me().GetSoul(), 5u);
             EXPECT_EQ(LogEntry(0)->GetFromCard()->CardID, 5u);
             EXPECT_TRUE(LogEntry(0)->GetToCard().at(0).IsDeath());
             const auto draw = LogEntry(BattleLogManager::Instance().GetLogCount() - 1);
             // The dead unit, card 10, is named as the source of the draw, although it has left
             // the board by then. The two cards drawn are the entry's targets.
             EXPECT_EQ(draw->GetFromCard()->CardID, 10u);
             EXPECT_EQ(draw->GetToCard().size(), 2u);
         }},
    {.name = "AreasAndFilters",
     .rows = R"("support": [{"support_id": 100, "preset": "enemy_row", "damage": 1},
                            {"support_id": 101, "preset": "beside", "soul": 1},
                            {"support_id": 102, "preset": "enemies", "target_category": 1, "damage": 2},
                            {"support_id": 103, "preset": "all_others", "soul": 10}])",
     .board = {{0, 1}, {1, 2}, {2, 3}, {5, 4}, {8, 5}, {11, 6}, {12, 7}},
     .moves = {Cast(100, 8), Use(1, 101, 1), Cast(102), Use(5, 103, 5)},
     .souls = {{0, 12}, {1, 12}, {2, 14}, {5, 4}, {8, 12}, {11, 15}, {12, 15}}},
    {.name = "ASupportWithoutATargetSlotIsMeasuredFromItsUser",
     .rows = R"("support": [{"support_id": 100, "target1": 2, "target2": 1, "target3": 12, "damage": 1,
                             "target3_args": "soul:me,cond:<,num:8"}])",
     .board = {{3, 4}, {8, 3}, {9, 4}},
     .moves = {Use(3, 100, -1)},
     .souls = {{3, 4}, {8, 2}, {9, 4}}},
    {.name = "RepeatedDamageHitsOnceMoreThanItsCountAndStopsAtDeath",
     .rows = R"("support": [{"support_id": 100, "preset": "enemy_row", "damage": 2, "repeat_damage_cnt": 2},
                            {"support_id": 101, "preset": "random_enemy", "damage": 1, "repeat_damage_cnt": 1,
                             "support_effect_kind": 4}])",
     .board = {{0, 1}, {8, 9}, {9, 3}},
     .moves = {Cast(100, 8), ExpectSouls({{0, 1}, {8, 3}}), Use(0, 101, 0)},
     .souls = {{0, 1}, {8, 1}}},
    {.name = "CategoryCountsMultiplyAndRunConditionsGate",
     .rows = R"("category_check": [{"check_id": 1, "category": 1}],
                "support": [{"support_id": 100, "preset": "unit", "soul": 2, "draw_cnt": 1, "multiply_field_check_id": 1},
                            {"support_id": 101, "preset": "unit", "soul": 20, "run_conditions": 1,
                             "run_conditions_args": "camp:2,soul:5,cond:>=,is:False"},
                            {"support_id": 102, "preset": "unit", "soul": 40, "run_conditions": 1,
                             "run_conditions_args": "camp:3,soul:5,cond:>=,is:true"}])",
     .board = {{0, 1}, {1, 3}, {2, 2}, {8, 5}},
     .deck = {4, 5, 6},
     .moves = {Cast(100, 2), Use(0, 101, 0), Use(1, 102, 1)},
     .souls = {{0, 1}, {1, 43}, {2, 6}, {8, 5}},
     .handAfter = CardIds{4, 5}},
    {.name = "FollowUps",
     .rows = R"("support": [
         {"support_id": 100, "preset": "enemy", "damage": 3, "support_end_add_support_trigger": 3, "support_end_add_support_id": 110},
         {"support_id": 101, "preset": "enemy", "damage": 3, "support_end_add_support_trigger": 1, "support_end_add_support_id": 111},
         {"support_id": 102, "preset": "unit", "soul": 1, "support_end_add_support_trigger": 5, "support_end_add_support_id": 111},
         {"support_id": 110, "preset": "unit", "soul": 10}, {"support_id": 111, "preset": "unit", "soul": 100}])",
     .board = {{0, 1}, {1, 1}, {2, 1}, {8, 9}, {9, 3}, {10, 3}},
     .moves = {Use(0, 100, 8), Use(0, 100, 9), Use(1, 101, 8), Use(1, 101, 10), Cast(102, 2)},
     .souls = {{0, 11}, {1, 101}, {2, 102}, {8, 3}}},
    {.name = "AFollowUpTakesOverTheSoulOfTheTargets",
     .rows = R"("support": [{"support_id": 100, "preset": "beside", "destruction": 1,
                             "support_end_add_support_trigger": 6, "support_end_add_support_id": 101},
                            {"support_id": 101, "preset": "enemies", "soul_damage": 1}])",
     .board = {{0, 3}, {1, 1}, {2, 4}, {8, 9}},
     .moves = {Use(1, 100, 1)},
     .souls = {{1, 1}, {8, 2}}},
    {.name = "HandAndDeckCardsKeepWhatTheyAreGiven",
     .rows = R"("support": [{"support_id": 100, "preset": "deck", "target_card_kind": 1, "soul": 1, "dignity": 1},
                            {"support_id": 101, "preset": "player", "draw_cnt": 1},
                            {"support_id": 102, "target1": 1, "target2": 4, "target3": 4, "soul": 10}])",
     .board = {{0, 1}},
     .hand = {2, 101},
     .deck = {3},
     .moves = {Cast(100), Cast(101), Use(0, 102, 0)},
     .souls = {{0, 11}},
     .check =
         [] {
             // Hand card 2 gains 10 from the unit's support. The card drawn from the deck had
             // gained 1 there before, and keeps it: 3 + 1 + 10 = 14. The support card between them
             // must take nothing.
             EXPECT_EQ(RulesFixture::Me().GetHand(0)->GetStatusSoul(), 12);
             EXPECT_TRUE(RulesFixture::Me().GetHand(1)->GetAddSupports().empty());
             EXPECT_EQ(RulesFixture::Me().GetHand(2)->GetStatusSoul(), 14);
         }},
    {.name = "DiscardsTheAskedKindAndThenRunsItsSupport",
     .rows =
         R"("support": [{"support_id": 100, "preset": "player", "random_discard": 1, "discard_args": "kind:2,num:2,after:101"},
                            {"support_id": 101, "preset": "player", "draw_cnt": 3}])",
     .hand = {1, 101, 2},
     .deck = {7},
     .moves = {Cast(100)},
     .handAfter = CardIds{1, 2, 7},
     .trashAfter = CardIds{101}},
    // An entry without a value once took the next entry's key for its value, and the count fell back to one.
    {.name = "AnArgumentWithoutAValueLeavesTheOthersAsTheyAre",
     .rows =
         R"("support": [{"support_id": 100, "preset": "player", "random_discard": 1, "discard_args": "kind:2,foo,num:3"},
                            {"support_id": 101, "preset": "player"}, {"support_id": 102, "preset": "player"},
                            {"support_id": 103, "preset": "player"}])",
     .hand = {1, 101, 102, 103, 2},
     .moves = {Cast(100)},
     .handAfter = CardIds{1, 2},
     .trashAfter = CardIds{101, 102, 103}},
};
// More numbers from the table above. Repeated damage with a count of 2 hits three times, so 9 - 3
// x 2 = 3. The category count finds the own units 1 and 3 but not the enemy's 5, so soul 2 becomes
// 4 and one draw becomes two. The follow-up of two destructions deals the victims' joint soul: 9 -
// (3 + 4) = 2. gtest demands unique names of letters, digits and underscores within an
// instantiation, so a case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Targets, RulesTest, testing::ValuesIn(kTargets), RulesTest::NameOf);

// Effects that stay for a while. The standing buff gives 2 to the front row, so the unit summoned
// to slot 3 comes to 4 and the one on 5 stays at 2; when its owner is destroyed both older allies
// in the row lose the 2, and a later newcomer gains nothing. A bind of one turn outlasts the
// caster's turn and ends at the second pass, while the charm that counts at the turn's end is gone
// after the first. The counted shield takes the blow of 2, then its support makes 4 into 7, and
// the next fight costs 3.
const RulesCase kLasting[] = {
    {.name = "AStandingBuffReachesNewcomersInItsAreaAndLeavesWithItsOwner",
     .rows = R"("character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "24",
                               "support_end_triggers": "1", "support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "aura", "target3": 2, "soul": 2},
                            {"support_id": 101, "preset": "unit", "destruction": 1}])",
     .board = {{0, 1}},
     .moves = {Summon(10, 1), Summon(2, 3), Summon(2, 5), ExpectSouls({{0, 3}, {1, 1}, {3, 4}, {5, 2}}), Cast(101, 1),
               Summon(3, 2)},
     .souls = {{0, 1}, {2, 3}, {3, 2}, {5, 2}}},
    {.name = "AStatusAgesOnItsCastersTurns",
     .rows = R"("support": [{"support_id": 100, "preset": "enemy", "bind": 1, "enable_turn": 1},
                            {"support_id": 101, "preset": "enemy", "charm": 1, "enable_turn": 1, "count_with_turn_end": 1}])",
     .board = {{8, 2}},
     .moves = {Cast(100, 8), Cast(101, 8), PassTurn(), [] { EXPECT_TRUE(At(8)->IsBind() && !At(8)->IsCharm()); },
               PassTurn()},
     .souls = {{8, 2}},
     .check = [] { EXPECT_FALSE(At(8)->IsBind()); }},
    {.name = "ACountedShieldBlocksOnceAndThenRunsItsSupport",
     .rows = R"("support": [{"support_id": 100, "preset": "unit", "invincible": 1, "defense_args": "count:1,after:101"},
                            {"support_id": 101, "preset": "unit", "soul": 3}])",
     .board = {{0, 4}, {8, 2}, {9, 3}},
     .moves = {Cast(100, 0), Attack(0, 8), ExpectSouls({{0, 7}, {9, 3}}), Attack(0, 9)},
     .souls = {{0, 4}}},
    {.name = "ASecondEquipmentBreaksTheFirst",
     .rows = R"("equipment": [{"equipment_id": 200, "add_support_ids": "100:101", "add_support_triggers": "11:14",
                               "add_support_trigger_categories": "255:255"},
                              {"equipment_id": 201, "add_support_ids": "102", "add_support_triggers": "11",
                               "add_support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "worn", "soul": 3}, {"support_id": 102, "preset": "worn", "soul": 1},
                            {"support_id": 101, "preset": "player", "draw_cnt": 1}])",
     .board = {{0, 2}},
     .deck = {9},
     .moves = {Equip(200, 0), ExpectSouls({{0, 5}}), Equip(201, 0)},
     .souls = {{0, 3}},
     .handAfter = CardIds{9},
     .check = [] { EXPECT_EQ(At(0)->GetEquipmentCardId(0), 201u); }},
    {.name = "EquipmentIsDrawnAtRandomStackedAndTurnedIntoSoul",
     .rows = R"("equipment": [{"equipment_id": 200}],
                "support": [{"support_id": 100, "preset": "unit", "attach_equipment": 1, "target_class": 1},
                            {"support_id": 101, "preset": "unit", "break_equipment": 2},
                            {"support_id": 102, "preset": "unit", "attach_equipment": 2},
                            {"support_id": 103, "preset": "unit", "break_equipment": 3}])",
     .board = {{0, 2}, {1, 5}},
     .moves = {Cast(100, 0), Cast(101, 0), Cast(102, 1),
               [] { EXPECT_TRUE(At(1)->IsEquipment() && !At(0)->IsEquipment()); }, Use(0, 103, 1)},
     .souls = {{0, 7}, {1, 5}},
     .check = [] { EXPECT_FALSE(At(1)->IsEquipment()); }},
    {.name = "TwoTrapsSpringOnANewcomerInOneEvent",
     .rows = R"("support": [{"support_id": 100, "preset": "own_trap", "damage": 1},
                            {"support_id": 101, "preset": "own_trap", "damage": 2, "support_effect_kind": 8}])",
     .moves = {Cast(100, 2), Cast(101, 2), Summon(9, 2)},
     .souls = {{2, 6}},
     .check = [] { EXPECT_EQ(Field::GetField(PlayerCamp::kMy)->PlacedTrapCounter().Count(), 0); }},
    {.name = "UnitsEvolveTransformAndCopySouls",
     .rows = R"("support": [{"support_id": 100, "preset": "player", "evolution_card_id": 7},
                            {"support_id": 101, "preset": "enemy", "transform_card_id": 1},
                            {"support_id": 102, "preset": "enemy", "is_copy_the_soul": 1}],
                "character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "12",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}])",
     .board = {{0, 10}, {1, 2}, {8, 9}},
     .moves = {Use(0, 100, 0), Use(1, 102, 8), Cast(101, 8)},
     .souls = {{0, 7}, {1, 9}, {8, 1}},
     .check = [] { EXPECT_TRUE(At(0)->IsEvolutioned()); }},
    {.name = "DignityAndTheOpponentsAttackAndEvolution",
     .rows = R"("character": [{"character_id": 10, "soul": 1, "dignity": 2},
                              {"character_id": 11, "soul": 1, "support_ids": "100", "support_triggers": "12",
                               "support_end_triggers": "0", "support_trigger_categories": "255"},
                              {"character_id": 12, "soul": 5, "support_ids": "101", "support_triggers": "34",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "player", "evolution_card_id": 12},
                            {"support_id": 101, "preset": "enemy", "damage": 1}])",
     .board = {{0, 10}, {8, 11}},
     .moves = {[] { FieldEventManager::Instance().Dignity(DignityEventModel(0)); }, PassTurn(),
               [] {
                   // Both calls are made in one move, so the attack is asked for before the
                   // evolution has settled. Dignity has raised the unit on slot 0 from 1 to 3. The
                   // evolved unit, card 12 with soul 5, deals it 1 by its support and then attacks
                   // the remaining 2, which leaves 5 - 2 = 3 on slot 8 and slot 0 empty.
                   FieldEventManager::Instance().EnemyEvolution(12, 8, 0);
                   FieldEventManager::Instance().EnemyAttack(8, 0);
               }},
     .souls = {{8, 3}}},
};
// The order of moves carries meaning in several cases above. The soul of 9 is copied before the
// enemy is transformed into card 1, or the copy would be 1. The second equipment first takes the 3
// of the old one away and then adds 1, so 2 ends at 3, and the broken one's support draws a card.
// Two traps on one slot both spring on the newcomer, 9 - 1 - 2 = 6, and none is left.
INSTANTIATE_TEST_SUITE_P(Lasting, RulesTest, testing::ValuesIn(kLasting), RulesTest::NameOf);

// How units reach and leave the board. With slots 0, 5 and 7 free, the user on 6 fills 5, then 0,
// then 7 with cards 1, 2 and 3, each raised by 10, and the fourth card finds no room. A summon
// from the hand by card id takes both copies of 2 and leaves the 3. Of three units called from the
// trash two fit, and the third, card 6, must stay there and not be lost.
const RulesCase kSummons[] = {
    {.name = "SummonsWrapAroundFromTheUsersSlot",
     .rows =
         R"("support": [{"support_id": 100, "preset": "player", "summon_card_ids": "1:2:3:4", "support_effect_kind": 11,
                             "use_support_id_to_summoned_unit": 101},
                            {"support_id": 101, "preset": "unit", "soul": 10}])",
     .board = {{1, 9}, {2, 9}, {3, 9}, {4, 9}, {6, 9}},
     .moves = {Use(6, 100, 6)},
     .souls = {{5, 11}, {0, 12}, {7, 13}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {6, 9}}},
    {.name = "FromDeckHandAndTrash",
     .rows = R"("support_trash_summon": [{"support_id": 102}],
                "support": [{"support_id": 100, "preset": "player", "deck_summon_card_id": 5},
                            {"support_id": 101, "preset": "player", "hand_summon_card_id": 2},
                            {"support_id": 102, "preset": "player"}])",
     .hand = {2, 3, 2},
     .deck = {4, 5},
     .trash = {8},
     .moves = {Cast(100), Cast(101), Cast(102)},
     .souls = {{0, 5}, {1, 2}, {2, 2}, {3, 8}},
     .handAfter = CardIds{3},
     .trashAfter = CardIds{}},
    {.name = "WhatFindsNoSlotStaysInTheTrash",
     .rows = R"("support_trash_summon": [{"support_id": 100, "number_of_summon": 3}],
                "support": [{"support_id": 100, "preset": "player"}])",
     .board = {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}},
     .trash = {8, 7, 6},
     .moves = {Cast(100)},
     .souls = {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 8}, {7, 7}},
     .trashAfter = CardIds{6}},
    {.name = "ASummonSupportWithTwoStepsEndsItsEvent",
     .rows = R"("character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "24",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}],
                "charging_support": [{"charging_support_id": 1, "charge_count": 2}],
                "support": [{"support_id": 100, "preset": "enemies", "damage": 1, "support_effect_kind": 2,
                             "charging_support_id": 1}])",
     .deckClass = CardClass::kBrum,
     .board = {{8, 1}, {9, 2}},
     .moves = {Summon(10, 0)},
     .souls = {{0, 1}, {9, 1}},
     .check = [] { EXPECT_EQ(RulesFixture::Me().GetCharging().ChargedCount(), 2); }},
    {.name = "AnEventThatLostItsSlotOrUnitDoesNotHoldTheQueue",
     .rows = R"("support": [{"support_id": 100, "preset": "enemy", "destruction": 1, "break_equipment": 1}])",
     .board = {{8, 1}},
     .moves = {[] {
         // The four moves are made back to back, with no settling between them. The second summon
         // finds slot 0 taken and leaves no unit. The cast destroys its target and then has an
         // equipment step for a unit that is gone. The last summon must still arrive, which shows
         // that neither of them blocks the queue.
         for (const Action& move : {Summon(1, 0), Summon(2, 0), Cast(100, 8), Summon(3, 1)}) move();
     }},
     .souls = {{0, 1}, {1, 3}}},
    {.name = "ReturnsAndTakeOvers",
     .rows = R"("support": [{"support_id": 100, "preset": "enemy", "collect_character": 4},
                            {"support_id": 101, "preset": "other_allies", "collect_character": 3, "collect_end_add_support": 102},
                            {"support_id": 102, "preset": "unit", "soul": 2}])",
     .board = {{0, 1}, {1, 2}, {8, 7}},
     .moves = {Use(0, 100, 8), ExpectSouls({{0, 1}, {1, 2}, {2, 7}}), Use(0, 101, 0)},
     .souls = {{0, 5}},
     .handAfter = CardIds{2, 7}},
};
// In the last case above the enemy of soul 7 is first taken over to slot 2. Then both other allies
// go back to the hand, and the user gains 2 for each: 1 + 2 x 2 = 5. In the two-step case the
// damage kills the unit of 1 and leaves the unit of 2 at 1, and the same support must still add
// its two charges before the event ends.
INSTANTIATE_TEST_SUITE_P(Summons, RulesTest, testing::ValuesIn(kSummons), RulesTest::NameOf);

// Attacks and whole card plays. The row attacker of soul 20 hits slots 8, 9 and 10 and takes 3 + 4
// + 5 back, so it ends at 8; defense 18 lets 2 through to the unit of 3, and the invincible one
// keeps its 4. The slayer of soul 1 falls together with an attacker of 20. In the next case 2 + 2
// - 3 + 10 = 11: without a support before the blow the unit of 2 would fall to the 3. The other
// attacker is destroyed by its own support, so its target is untouched.
const RulesCase kPlays[] = {
    {.name = "ARowAttackMeetsDefenseInvincibilityAndASlayer",
     .rows =
         R"("character": [{"character_id": 10, "soul": 20, "attack_range": 1}, {"character_id": 11, "soul": 1, "slayer": 1}],
                "support": [{"support_id": 100, "preset": "enemy", "defense": 18},
                            {"support_id": 101, "preset": "enemy", "invincible": 1}])",
     .board = {{0, 10}, {1, 10}, {8, 3}, {9, 4}, {10, 5}, {12, 11}},
     .moves = {Cast(100, 8), Cast(101, 9), Attack(0, 9), Attack(1, 12)},
     .souls = {{0, 8}, {8, 1}, {9, 4}}},
    {.name = "AttackSupportsComeFirstAndMayKillTheAttacker",
     .rows = R"("character": [{"character_id": 10, "soul": 2, "support_ids": "100:101", "support_triggers": "1:2",
                               "support_end_triggers": "0:0", "support_trigger_categories": "255:255"},
                              {"character_id": 11, "soul": 9, "support_ids": "102", "support_triggers": "1",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "unit", "soul": 2}, {"support_id": 101, "preset": "unit", "soul": 10},
                            {"support_id": 102, "preset": "unit", "destruction": 1}])",
     .board = {{0, 10}, {1, 11}, {8, 3}, {9, 1}},
     .moves = {Attack(0, 8), Attack(1, 9)},
     .souls = {{0, 11}, {9, 1}}},
    {.name = "SearchesAndRandomSummons",
     .rows =
         R"("support": [{"support_id": 100, "preset": "player", "search_card_kind": 1, "search_card_args": "category:1,num:1,add:101"},
                            {"support_id": 101, "preset": "unit", "soul": 10},
                            {"support_id": 102, "preset": "player", "random_summon": 1},
                            {"support_id": 103, "preset": "player", "random_summon": 2, "random_summon_args": "num:2"}])",
     .deck = {2, 3, 2},
     .moves = {Cast(100), Cast(102), Cast(103)},
     .souls = {{0, 13}, {1, 2}, {2, 2}},
     .handAfter = CardIds{}},
    {.name = "EquipmentIsCopiedAndReturnedUntilTheHandIsFull",
     .rows = R"("equipment": [{"equipment_id": 200}],
                "support": [{"support_id": 100, "preset": "unit", "copy_equipment_from_field": 1, "copy_equipment_args": "num:2"},
                            {"support_id": 101, "preset": "unit", "collect_equipment": 1}])",
     .board = {{0, 1}},
     .hand = {1, 1, 1, 1, 1, 1},
     .moves = {Equip(200, 0), Cast(100, 0), Cast(101, 0)},
     .souls = {{0, 1}},
     .handAfter = CardIds{1, 1, 1, 1, 1, 1, 200, 200},
     .trashAfter = CardIds{200}},
    {.name = "TheOpponentPlaysADebutAComboAndAChoice",
     .rows = R"("character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "8",
                               "support_end_triggers": "0", "support_trigger_categories": "255"},
                              {"character_id": 11, "soul": 1}],
                "support": [{"support_id": 100, "preset": "enemy", "damage": 1}, {"support_id": 101, "preset": "enemy", "damage": 4}],
                "card": [{"card_id": 100, "combo_status_id": 101}, {"card_id": 11, "select_card_ids": "2:3"}])",
     .board = {{0, 9}},
     .moves = {PassTurn(), PlayCard(10, 8, 0), PlayCard(100, 0), PlayCard(11, 9, -1, 1), PlayCard(5, 10)},
     .souls = {{0, 4}, {8, 1}, {9, 3}}},
    {.name = "ADebutWithTwoTargets",
     .rows = R"("character": [{"character_id": 10, "soul": 1, "support_ids": "100", "support_triggers": "8",
                               "support_end_triggers": "0", "support_trigger_categories": "255"}],
                "support": [{"support_id": 100, "preset": "unit", "collect_character": 1, "second_target_support_id": 101},
                            {"support_id": 101, "preset": "enemy", "soul_damage": 1}])",
     .board = {{0, 9}, {9, 4}},
     .moves = {PassTurn(), PlayCard(10, 8, 9, -1, 0)},
     .souls = {{0, 5}, {8, 1}}},
    // Attaching is an entry of its own, before the one of the equipment's support; a support card is one entry.
    {.name = "TheLogShowsTheSoulBeforeAPlayAndItsChange",
     .usesCardSet = true,
     .deckClass = CardClass::kRud,
     .board = {{0, 91001}, {8, 91001}},
     .moves = {Equip(23000, 0), Cast(22000, 8)},
     .souls = {{0, 8}, {8, 2}},
     .check =
         [] {
             struct Row {
                 uint32_t from, to;
                 int soul, change;
             };
             // The soul is the one before the entry takes effect. Attaching changes nothing, hence
             // 5 and 0; the equipment's support then adds 3 to the same 5, and the support card
             // takes 3 from the enemy's 5.
             const Row rows[] = {{23000, 91001, 5, 0}, {23000, 91001, 5, 3}, {22000, 91001, 5, -3}};
             // Asserted first, since the loop reads one entry for each row and a shorter log must
             // not be indexed.
             ASSERT_EQ(BattleLogManager::Instance().GetLogCount(), std::ssize(rows));
             for (int i = 0; const Row& row : rows) {
                 const BattleLogValue& entry = *LogEntry(i++);
                 EXPECT_EQ(entry.GetFromCard()->CardID, row.from);
                 ASSERT_EQ(entry.GetToCard().size(), 1u);
                 EXPECT_EQ(entry.GetToCard()[0].CardID, row.to);
                 EXPECT_EQ(entry.GetToCard()[0].Soul, row.soul);
                 EXPECT_EQ(entry.GetToCard()[0].VariableSoul, row.change);
             }
         }},
};
// Further numbers from the table above. Six cards and two copies of the equipment make a hand of
// eight, so the returned original goes to the trash. In the opponent's turn the debut deals 1 and
// the combo form of card 100 deals 4, so 9 ends at 4; choice 1 of "2:3" is counted from zero and
// brings card 3, and the play after it puts nothing on slot 10. With two debut targets, the unit
// of 4 goes back to the hand first and its soul is then dealt to the other target: 9 - 4 = 5.
INSTANTIATE_TEST_SUITE_P(Plays, RulesTest, testing::ValuesIn(kPlays), RulesTest::NameOf);

/// Makes every slot of the wheel a hit, or a miss.
Action Rig(bool isHit) {
    // The wheel is changed when the move runs, not when the table is built, as there is no battle
    // at that time. The flag is captured by value because the action outlives this call.
    return [=] { RulesFixture::Me().GetRoulette().ChangeResults(isHit ? 9 : -9); };
}

// Card 101 is pointed away from support 101, which makes that support a unit's.
constexpr char kTrickRows[] = R"(
    "trick_support": [{"trick_support_id": 1, "trick_count": 1, "support_id_at_hit": 110, "support_id_at_miss": 111,
                       "can_pull_the_trigger": 1},
                      {"trick_support_id": 2, "trick_count": 1, "result_change_count": 9, "support_id_at_miss": 111,
                       "trick_support_id_at_miss": 1}],
    "character": [{"character_id": 10, "soul": 1, "support_ids": "112", "support_triggers": "25",
                   "support_end_triggers": "0", "support_trigger_categories": "255"}],
    "support": [{"support_id": 100, "preset": "player", "trick_support_id": 1},
                {"support_id": 101, "preset": "player", "trick_support_id": 2},
                {"support_id": 110, "preset": "enemy", "damage": 4}, {"support_id": 111, "preset": "enemy", "damage": 1},
                {"support_id": 112, "preset": "unit", "soul": 1}],
    "card": [{"card_id": 101, "status_id": 112}])";

// In the first case the hit deals 4 and the miss 1, so 9 goes to 5 and then 4, while the unit on
// slot 0 gains 1 for each trick. In the chained case the first trick misses for 1, the wheel is
// changed by 9, and the second trick hits for 4: again 4 is left. The unit gains 1 there and not
// 2, which shows that the chain counts as one trick. Without the class that has a roulette, the
// cast leaves both units as they were.
const RulesCase kClassAbilities[] = {
    {.name = "ATrickHitsAndMisses",
     .rows = kTrickRows,
     .deckClass = CardClass::kGesh,
     .board = {{0, 10}, {8, 9}},
     .moves = {Rig(true), Cast(100, 8), ExpectSouls({{0, 2}, {8, 5}}), Rig(false), Cast(100, 8)},
     .souls = {{0, 3}, {8, 4}},
     .check = [] { EXPECT_EQ(LogEntry(0)->GetEventKind(), BattleLogValue::EventKind::kSuccess); }},
    {.name = "AUnitsChainedTrickThatChangesTheWheelEndsOnce",
     .rows = kTrickRows,
     .deckClass = CardClass::kGesh,
     .board = {{0, 10}, {8, 9}},
     .moves = {Rig(false), Use(0, 101, 8)},
     .souls = {{0, 2}, {8, 4}}},
    {.name = "ATrickDoesNothingWithoutARoulette",
     .rows = kTrickRows,
     .board = {{0, 10}, {8, 9}},
     .moves = {Cast(100, 8)},
     .souls = {{0, 1}, {8, 9}}},
    {.name = "ChargesReleaseAStrongerSupportThatSacrifices",
     .rows = R"("charging_support": [{"charging_support_id": 1, "charge_count": 3},
                                     {"charging_support_id": 2, "release_count": 4, "released_support_id": 102}],
                "support_sacrifice": [{"support_id": 102, "source_id": 1, "range_id": 1}],
                "support": [{"support_id": 100, "preset": "player", "charging_support_id": 1},
                            {"support_id": 101, "preset": "unit", "soul": 1, "charging_support_id": 2},
                            {"support_id": 102, "preset": "unit"}])",
     .deckClass = CardClass::kBrum,
     .board = {{0, 1}, {1, 5}},
     .moves = {Cast(100), Use(0, 101, 1), ExpectSouls({{0, 1}, {1, 6}}), Cast(100), Use(0, 101, 1)},
     .souls = {{0, 7}},
     .check = [] { EXPECT_EQ(RulesFixture::Me().GetCharging().ChargedCount(), 1); }},
};
// In the charging case above, 3 charges are below the 4 needed, so the plain support makes 5 into
// 6. After the second cast the stronger one is released: it sacrifices the unit of 6 and the user
// goes from 1 to 7. The check covers the charges left after the release.
INSTANTIATE_TEST_SUITE_P(ClassAbilities, RulesTest, testing::ValuesIn(kClassAbilities), RulesTest::NameOf);

/// Checks the local player's kill count, the fifth field of the battle's statistics.
Action ExpectKills(int kills) {
    // The number is compared as text, as the statistics are serialised. It is read when the check
    // runs, after the moves.
    return [=] {
        const std::vector<std::string> fields = Split(BattleTotalityManager::Instance().Serialize(), "::");
        // Guards the index below; an added or removed field must be followed here, as the kills
        // are found by position.
        ASSERT_EQ(fields.size(), 6u);
        EXPECT_EQ(fields[4], std::to_string(kills));
    };
}

// Damage and destruction in the combinations that the counts depend on. Against the enemy's soul
// of 3, damage 5 kills and damage 1 leaves 2. Support 105 repeats 100 with the preset "unit", so
// that it can be turned on the caster's own side.
constexpr char kHarmRows[] = R"("support": [{"support_id": 100, "preset": "enemy", "damage": 5, "destruction": 1},
                                            {"support_id": 101, "preset": "enemy", "damage": 1, "destruction": 1},
                                            {"support_id": 102, "preset": "enemy", "destruction": 1},
                                            {"support_id": 103, "preset": "enemy", "damage": 5},
                                            {"support_id": 104, "preset": "enemy", "damage": 1},
                                            {"support_id": 105, "preset": "unit", "damage": 5, "destruction": 1}])";

/// The local player casts the support at `slot`, its units on 0 and 1 and the enemy's on 8; it counts `kills`.
RulesCase KillCase(std::string name, uint32_t supportId, int slot, std::map<int, int> souls, int kills) {
    // The cases share rows and board, so they differ in the support, its slot and the outcome. A
    // destroyed unit is expressed by leaving its slot out of `souls`.
    return {.name = std::move(name),
            .rows = kHarmRows,
            .board = {{0, 1}, {1, 3}, {8, 3}},
            .moves = {Cast(supportId, slot)},
            .souls = std::move(souls),
            .check = ExpectKills(kills)};
}

// The destruction counts a kill of its own, apart from the damage that comes with it.
const RulesCase kKillCounts[] = {
    KillCase("ADestructionWhoseDamageKillsCountsTwo", 100, 8, {{0, 1}, {1, 3}}, 2),
    KillCase("ADestructionWhoseDamageLeavesTheUnitCountsOne", 101, 8, {{0, 1}, {1, 3}}, 1),
    KillCase("ADestructionWithoutDamageCountsOne", 102, 8, {{0, 1}, {1, 3}}, 1),
    KillCase("DamageThatKillsCountsOne", 103, 8, {{0, 1}, {1, 3}}, 1),
    KillCase("DamageThatLeavesTheUnitCountsNone", 104, 8, {{0, 1}, {1, 3}, {8, 2}}, 0),
    KillCase("TheCastersOwnUnitCountsNone", 105, 1, {{0, 1}, {8, 3}}, 0),
};
// Support 100 counts two, one for damage 5 against soul 3 and one for the destruction. With damage
// 1 the destruction's own kill is left, and damage 1 alone counts none and leaves soul 2. The last
// case uses the same harm as the first on slot 1, where the unit is the caster's own, and must
// count none.
INSTANTIATE_TEST_SUITE_P(KillCounts, RulesTest, testing::ValuesIn(kKillCounts), RulesTest::NameOf);

}  // namespace
}  // namespace veltrune
