/*
 * Takes units through arrival, attack, change and removal, and checks the model's soul as well as
 * what the scene displays. Put places a unit described by JSON fields, Cast applies a support to
 * its slot, and Await supplies the callback that ends an animation. The display may lag behind the
 * model: Attack leaves the shown number alone until PlayAttack plays the hit, so tests finish an
 * animation or step time before they read it.
 */
#include <gmock/gmock.h>

#include "battle/events/field_event_manager.h"
#include "battle/model/board_fixture.h"
#include "engine/draw/text_mesh.h"

namespace veltrune {
namespace {

class UnitTest : public BoardFixture {
protected:
    // Parses the text drawn on the unit, so it can differ from GetNowSoul while a change is still
    // being shown. std::stoi throws if the text does not start with a number.
    static int ShownSoul(Ref<FieldCharacterController> unit) {
        return std::stoi(unit->GetObject().At<TextMesh>("Controller/Soul/Value").Text());
    }
    // Gives false for a missing child or renderer as well as for a disabled one, so a false result
    // does not prove that the object exists.
    static bool Shows(Ref<FieldCharacterController> unit, const std::string& particle) {
        const auto object = unit->FindChild("Controller/" + particle);
        const auto renderer = object ? object->GetComponentInChildren<Renderer>() : nullptr;
        return renderer && renderer->IsEnabled();
    }
};

TEST_F(UnitTest, SoulBookkeeping) {
    enum Then { kNothing, kHostLeaves, kExpires };
    // The unit starts at soul 3. With a buff of 2 and damage of 4 it stands at 1, and losing the
    // buff cancels 2 of the damage, so it stays at 1 instead of falling to -1. With damage of 1
    // just that 1 can be cancelled, which gives the base 3 and not 4. Silence drops a bonus the
    // same way: 3 + 3 - 1 = 5 becomes 3, but damage without a bonus stays, 3 - 2 = 1.
    const struct {
        const char* name;
        std::vector<const char*> supports;
        Then then;
        int soul;
    } cases[] = {
        {"a lost buff absorbs damage", {R"("soul": 2)", R"("damage": 4)"}, kHostLeaves, 1},
        {"but no more than was taken", {R"("soul": 2)", R"("damage": 1)"}, kHostLeaves, 3},
        {"an expired buff stays", {R"("soul": 2, "enable_turn": 1)"}, kExpires, 5},
        {"an expired debuff goes", {R"("soul": -2, "enable_turn": 1)"}, kExpires, 3},
        {"silence removes bonuses", {R"("soul": 3)", R"("damage": 1)", R"("silence": 1)"}, kNothing, 3},
        {"silence heals nothing", {R"("damage": 2)", R"("silence": 1)"}, kNothing, 1},
        {"an assigned soul is exact", {R"("soul": 4)", R"("damage": 1)", R"("assign_soul": 5)"}, kNothing, 5},
        {"healing stops at full soul", {R"("damage": 2)", R"("heal": 5)"}, kNothing, 3},
        {"a counted defense is spent",
         {R"("defense": 1, "defense_args": "count:1")", R"("damage": 1)", R"("damage": 1)"},
         kNothing,
         2},
        {"so is invincibility",
         {R"("invincible": 1, "defense_args": "count:1")", R"("damage": 9)", R"("damage": 1)"},
         kNothing,
         2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto unit = Put(0, R"("soul": 3)");
        for (const char* support : each.supports) {
            Cast(0, support, 5);
            // Asks about a hit of 9 without dealing it. The expected souls hold only if the
            // question changes nothing: had it used up the counted defense, the two hits of 1
            // would leave 1 and not 2.
            unit->CalculateDamage(9, false);
        }
        // Slot 5 was given as the source of the casts above, so this ends the supports as if their
        // host had gone.
        if (each.then == kHostLeaves) Field::EndSupportsOfCharacter(5, kMy);
        for (int turn = 0; each.then == kExpires && turn < 2; ++turn) PassTurn();
        StepSeconds(1);
        EXPECT_EQ(unit->GetNowSoul(), each.soul);
        EXPECT_EQ(ShownSoul(unit), each.soul);
        // Clears slot 0 for the unit of the next case.
        unit->DestroySceneObject();
    }
}

TEST_F(UnitTest, WhoMayAttackAndHowOften) {
    const auto plain = Put(0, R"("soul": 1)");
    const auto sprinter = Put(1, R"("soul": 1, "sprint": 1)");
    const auto ready = [] { return Indexes(Field::GetField(kMy)->GetAvailableAttackField()); };
    EXPECT_THAT(ready(), testing::ElementsAre(1));
    sprinter->Attack(-1, 0);
    EXPECT_THAT(ready(), testing::IsEmpty());
    PassTurn();
    // One PassTurn hands the turn to the opponent, so even the unit that has not attacked yet is
    // not ready. The second PassTurn brings the turn back and renews the sprinter's attack.
    EXPECT_THAT(ready(), testing::IsEmpty());
    PassTurn();
    plain->Attack(-1, 0);
    EXPECT_THAT(ready(), testing::ElementsAre(1));
    Cast(0, R"("double_attack": 1)");
    Cast(1, R"("bind": 1)");
    // Slot 0 has attacked this turn but gains a second attack, while slot 1 still had its attack
    // and loses it to the bind.
    EXPECT_THAT(ready(), testing::ElementsAre(0));
}

TEST_F(UnitTest, EveryArrivalAndMotionCallsBackOnce) {
    // Rounds 0 to 3 set one summon flag each and round 4 sets none. The rarity runs 1, 2, 3, 4, 1
    // alongside.
    for (int source = 0; source < 5; ++source) {
        const auto unit = Put(source, UnitCard(R"("soul": 1)", fmt::format(R"("rare": {})", source % 4 + 1)));
        Await([&](Action done) { unit->PlaySummon(source == 0, source == 1, source == 2, source == 3, done); });
    }
    const auto unit = Put(8, R"("soul": 1, "dignity": 2, "support_motion_kind": 1)");
    Await([&](Action done) { unit->PlaySummon(done); });
    Await([&](Action done) { unit->PlaySupportMotion(done); });
    Await([&](Action done) { unit->PlayCopyEquipmentFromField(done); });
    Await([&](Action done) { unit->ActivateDignity(done); });
    // Soul 1 plus the activated dignity of 2.
    EXPECT_EQ(ShownSoul(unit), 3);
}

TEST_F(UnitTest, AnAttackerRunsHitsAndReturns) {
    // One attack in each direction: slots 0 to 7 are on the player's side and 8 to 15 on the
    // opponent's.
    for (const auto& [from, to] : {std::pair{4, 15}, {8, 3}}) {
        const auto attacker = Put(from, R"("soul": 2)");
        const auto target = Put(to, R"("soul": 5)");
        attacker->Attack(to, 2);
        // The attack is already settled, yet the number must wait for the animation to land the
        // hit.
        EXPECT_EQ(ShownSoul(target), 5);
        Await([&](Action done) { attacker->PlayAttack(target, {}, {2}, SupportTarget3::kNone, {}, {}, done); });
        EXPECT_EQ(ShownSoul(target), 3);
        EXPECT_LT(glm::distance(attacker->GetPosition(), Slot(from)->GetCharacterPosition()), 0.01f);
    }
}

TEST_F(UnitTest, ASlashShowsItsHitsBeforeItCallsBack) {
    const auto attacker = Put(0, R"("soul": 2, "attack_range": 1)");
    const auto first = Put(8, R"("soul": 5)");
    const auto second = Put(9, R"("soul": 4)");
    attacker->Attack(8, 2);
    attacker->Attack(9, 2);
    std::vector<int> shown;
    // No frame is stepped between this call and the check, so the callback has to run before
    // PlayAttack returns. It reads both texts at that moment, 5 - 2 and 4 - 2; if it came later,
    // the list would still be empty.
    attacker->PlayAttack(first, {Slot(8), Slot(9)}, {2, 2}, SupportTarget3::kNone, {}, {},
                         [&] { shown = {ShownSoul(first), ShownSoul(second)}; });
    EXPECT_THAT(shown, testing::ElementsAre(3, 2));
}

TEST_F(UnitTest, EvolvingAndTransformingLeaveNothingOfTheOldUnit) {
    const auto unit = Put(0, R"("soul": 3, "protection": 1)");
    Cast(0, R"("soul": 4, "damage": 2, "slayer": 1)");
    Await([&](Action done) { unit->Evolution(UnitCard(R"("soul": 7)"), done); });
    // The new card's soul exactly: the earlier +4 and the 2 damage are both forgotten, otherwise
    // this would be 9.
    EXPECT_EQ(ShownSoul(unit), 7);
    EXPECT_TRUE(unit->IsEvolutioned() && unit->IsPreparation());
    EXPECT_FALSE(Shows(unit, "Sheld") || Shows(unit, "AddSlayer"));

    Await([&](Action done) { unit->ModelChange(UnitCard(R"("soul": 1)", R"("rare": 4)"), done); });
    EXPECT_EQ(ShownSoul(unit), 1);
    EXPECT_FALSE(unit->IsEvolutioned());
}

TEST_F(UnitTest, ASacrificeOrAReturnFreesTheSlot) {
    const auto victim = Put(0, R"("soul": 3)");
    Await([&](Action done) { victim->Sacrificed(done); });
    EXPECT_TRUE(Slot(0)->AvailableSummon());

    const auto returned = Put(0, R"("soul": 3)");
    // CollectCharacter passes a number to its callback, so the lambda drops it. It copies done
    // because the collection may outlast the enclosing lambda.
    Await([&](Action done) { Slot(0)->CollectCharacter([done](uint32_t) { done(); }, false, false); });
    // The reference turns null once the collected unit's object is gone.
    EXPECT_FALSE(returned);
    Field::DeadOrAlive(nullptr);
    // The one entry is the sacrificed unit; the collected one does not go to the trash.
    EXPECT_EQ(PlayerData::GetPlayerData(kMy)->GetTrash().Entities().size(), 1u);
}

TEST_F(UnitTest, SilenceSwitchesOffDeathAndBreakSupportsButNotTheTrash) {
    const uint32_t draw = Support(R"("target2": 0, "draw_cnt": 1)")->_supportId;
    AddRow<EquipmentMaster>("equipment_id", 900,
                            fmt::format(R"("add_support_ids": {}, "add_support_triggers": 14,
                                           "add_support_trigger_categories": 255)",
                                        draw));
    AddRow<CardMaster>("card_id", 900, R"("kind": 3, "status_id": 900)");
    const auto card = UnitCard(fmt::format(R"("soul": 1, "support_ids": {}, "support_triggers": 6,
                                              "support_trigger_categories": 255)",
                                           draw));
    // The silenced round has to come first, because the other one ends with an event pending in
    // the shared FieldEventManager.
    for (const bool isSilenced : {true, false}) {
        const auto unit = Put(0, card);
        Await([&](Action done) { unit->AddEquipment(900, false, done); });
        // The conversion to int makes fmt write 1 or 0, where a bool would come out as true or
        // false.
        Cast(0, fmt::format(R"("destruction": 1, "silence": {})", int{isSilenced}));
        Await(Field::DeadOrAlive);
        EXPECT_EQ(FieldEventManager::Instance().IsEvent(), !isSilenced);
    }
    // Two rounds, each leaving the unit and its equipment, silenced or not.
    EXPECT_EQ(PlayerData::GetPlayerData(kMy)->GetTrash().Entities().size(), 4u);
}

TEST_F(UnitTest, IconsTakeTurnsAndMakeWayAtOnce) {
    const auto unit = Put(0, R"("soul": 3)");
    const auto shown = [&] { return std::pair(Shows(unit, "Alleviation"), Shows(unit, "AddSlayer")); };
    Cast(0, R"("defense": 2)");
    Cast(0, R"("slayer": 1)", 5);
    EXPECT_EQ(shown(), std::pair(false, true));
    // Long enough for one change of icon but not for two, so the pair swaps at each step.
    StepSeconds(6.1f);
    EXPECT_EQ(shown(), std::pair(true, false));
    StepSeconds(6.1f);
    EXPECT_EQ(shown(), std::pair(false, true));

    // Ends the slayer support, which was cast from slot 5. The defense icon is then the only one
    // left to show.
    Field::EndSupportsOfCharacter(5, kMy);
    StepSeconds(7);
    EXPECT_EQ(shown(), std::pair(true, false));
}

}  // namespace
}  // namespace veltrune
