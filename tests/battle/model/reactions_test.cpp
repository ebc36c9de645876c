/*
 * Plays short battles from a table of cases and compares the souls left on the board. Rows built
 * by Watcher put a reacting unit of soul 50 in place, the moves set off a trigger, and the size of
 * the gain tells which of its two supports fired. The table is built during static initialisation,
 * so the moves are stored as closures and run later by the fixture.
 */
#include "battle/model/field.h"
#include "support/rules_fixture.h"

namespace veltrune {
namespace {

using namespace moves;

/// Unit 10, of soul 50, gains 1 for a friend's deed and 10 for a foe's.
std::string Watcher(CharacterTrigger onFriend, CharacterTrigger onFoe, int category = 255) {
    return fmt::format(R"("character": [{{"character_id": 10, "soul": 50, "support_ids": "100:101",
                                         "support_triggers": "{0}:{1}", "support_end_triggers": "0:0",
                                         "support_trigger_categories": "{2}:{2}"}}],
                          "support": [{{"support_id": 100, "preset": "unit", "soul": 1}},
                                      {{"support_id": 101, "preset": "unit", "soul": 10}},
                                      {{"support_id": 102, "preset": "any_unit", "destruction": 1}}])",
                       static_cast<int>(onFriend), static_cast<int>(onFoe), category);
}

Action PlayUnit(uint32_t cardId, int slot, bool isCombo = false) {
    // Captures by value because the move runs after this function has returned. The card row is
    // looked up inside the closure, since CardMaster is not yet filled when the table is built.
    return [=] {
        // The camp stays kMy even for enemy slots, so the slot decides who counts as a friend: a
        // unit played into 9 gives slot 8 its 1 and slot 0 its 10.
        Field::CheckPlayCardInducingSupport(PlayerCamp::kMy, CardKind::kCharacter, slot,
                                            *CardMaster::Instance().GetValueFromPrimaryKey(cardId), isCombo);
    };
}

using enum CharacterTrigger;

// In the death case slot 0 sees one friend and two foes die, 50 + 1 + 20 = 71, and slot 8 sees two
// friends and one foe die, 50 + 2 + 10 = 62. In the damage case both supports of slot 8 answer the
// same hit, so 58 is 50 + 1 + 10 less 3 damage.
const RulesCase kReactions[] = {
    {.name = "ToAPlayedUnitByTheSideItLandsOnButNotToItself",
     .rows = Watcher(kMyUnitSummon, kEnemyUnitSummon),
     .board = {{0, 10}, {1, 10}, {8, 10}},
     .moves = {PlayUnit(10, 1), ExpectSouls({{0, 51}, {1, 50}, {8, 60}}), PlayUnit(1, 9)},
     .souls = {{0, 61}, {1, 60}, {8, 61}}},
    {.name = "OnlyToItsCategory",
     .rows = Watcher(kMyUnitSummon, kEnemyUnitSummon, 1),
     .board = {{0, 10}},
     .moves = {PlayUnit(1, 1), PlayUnit(2, 2)},
     .souls = {{0, 51}}},
    {.name = "ToItsOwnSidesCombo",
     .rows = Watcher(kCombo, kNone),
     .board = {{0, 10}, {8, 10}},
     .moves = {PlayUnit(1, 1), PlayUnit(1, 2, true)},
     .souls = {{0, 51}, {8, 50}}},
    {.name = "ToAnAttackEvenItsOwn",
     .rows = Watcher(kMyUnitAttack, kEnemyUnitAttack),
     .board = {{0, 10}, {8, 10}},
     .moves = {[] { Field::CheckAnotherCharacterAttackInducingSupport(0, *RulesFixture::UnitAt(0)); }},
     .souls = {{0, 51}, {8, 60}}},
    {.name = "ToEachDeath",
     .rows = Watcher(kMyUnitDeath, kEnemyUnitDeath),
     .board = {{0, 10}, {1, 2}, {8, 10}, {9, 2}, {10, 3}},
     .moves = {Attack(1, 9), Cast(102, 10)},
     .souls = {{0, 71}, {8, 62}}},
    {.name = "ToDamageAndToSurvivingIt",
     .rows = Watcher(kDamageAfter, kDamageAfterIfAlive),
     .board = {{0, 3}, {8, 10}},
     .moves = {Attack(0, 8)},
     .souls = {{8, 58}}},
    {.name = "SlipDamageBitesBothSidesAndKills",
     .rows = R"("support": [{"support_id": 100, "preset": "any_unit", "slip_damage": 2}])",
     .board = {{0, 5}, {8, 2}},
     .moves = {Cast(100, 0), Cast(100, 8), [] { Field::SlipDamage(nullptr); }},
     .souls = {{0, 3}}},
};

INSTANTIATE_TEST_SUITE_P(Reactions, RulesTest, testing::ValuesIn(kReactions), RulesTest::NameOf);

}  // namespace
}  // namespace veltrune
