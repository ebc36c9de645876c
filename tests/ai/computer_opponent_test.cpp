/*
 * Plays battles against the computer opponent and checks its ratings, its choices and its limits.
 * The fixture starts battles, passes turns and finds cards by their properties, so the tests need
 * no card ids. Tests that study one position pass the turn until a thought is pending, remove its
 * thread, and then rate the moves or start a choice themselves. Some of them change rows of the
 * computer's table in place before rating again.
 */
#include <gtest/gtest.h>

#include "battle/ai/ai_setting.h"
#include "battle/ai/enemy_manager.h"
#include "data/master/battle_ai_master.h"
#include "net/thread_manager.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

class ComputerOpponentTest : public BattleJourney {
protected:
    /// Both sides hold plain units; the player is to move.
    void StartPlainBattle(CardClass enemyClass = CardClass::kSev) {
        // Thirty copies of one card make the order of the draw irrelevant.
        const std::vector deck(30, PlainUnit());
        battle.Start({.myDeck = deck, .enemyClass = enemyClass, .enemyDeck = deck, .strengthId = 5});
        battle.Exchange();
        battle.WaitForMove();
    }
    void PassTurn() {
        battle.EndTurn();
        battle.WaitForMove();
    }
    /// Until the computer's turn has begun and it has been asked for a move.
    void PassUntilItThinks() {
        battle.EndTurn();
        // Waits for the thread as well as the turn, so that callers have a pending thought to
        // remove or interrupt.
        WaitUntil(
            [] {
                return Battle().GetNowPlayerCamp() == kEnemy &&
                       ThreadManager::Instance().Contains(ThreadManager::ThreadKind::kEnemyAI);
            },
            "a thought");
    }
    // A support id other than 0 counts as true, so this finds a unit that has an ability for the
    // trigger.
    static uint32_t UnitWith(CharacterTrigger trigger) {
        return CardWhere([trigger](const CardMasterValue& card) {
            return card.IsCharacter() && !card.IsSelectCard() &&
                   card.GetCharacterData()->GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
        });
    }
    static uint32_t PlainUnitOfSoul(uint32_t soul) {
        return CardWhere([soul](const CardMasterValue& card) {
            // Null stands for every card that does not qualify, so the next line can test it once.
            // Abilities and the four flags are ruled out to leave the soul as what tells these
            // units apart.
            const auto unit = card.IsCharacter() && !card.IsSelectCard() ? card.GetCharacterData() : nullptr;
            return unit && unit->_soul == soul && unit->GetSupportIds().empty() && !unit->_protection && !unit->_hide &&
                   !unit->_slayer && !unit->_sprint;
        });
    }
    /// The common weights of the computer's table, which the tests may change.
    static BattleAiMasterValue& CommonRow(AiType::Common type) {
        // The last key is one above the enum's value, so an enumerator of 0 reads row 1. The
        // result is dereferenced unchecked: the row has to exist.
        return *BattleAiMaster::Instance().TryGetValue(1, static_cast<uint32_t>(CardClass::kCommon),
                                                       static_cast<uint32_t>(type) + 1);
    }
    // Zeroes the base and the fifteen numbered weights, so that a weight set afterwards shows its
    // effect alone.
    static void ClearWeights(BattleAiMasterValue& row) {
        for (int32_t* weight :
             {&row._ptBase, &row._pt1, &row._pt2, &row._pt3, &row._pt4, &row._pt5, &row._pt6, &row._pt7, &row._pt8,
              &row._pt9, &row._pt10, &row._pt11, &row._pt12, &row._pt13, &row._pt14, &row._pt15}) {
            *weight = 0;
        }
    }
    static std::vector<EnemyBehaviorValue> Ratings() { return EnemyManager::Instance().RateBehaviors(kEnemy); }
};

// Runs the test once for each class in `kDeckClasses`.
class AgainstEachClass : public ComputerOpponentTest, public testing::WithParamInterface<CardClass> {};

TEST_P(AgainstEachClass, BeatsAPlayerWhoOnlySummonsOneUnit) {
    battle.Start({.myDeck = std::vector(30, PlainUnit()), .enemyClass = GetParam(), .strengthId = 5});
    battle.Exchange();
    battle.WaitForMove();
    battle.PlayCard(0, 0);
    // The loop sets no limit on turns; it ends only when the battle does.
    for (battle.WaitForMove(); !BattleDriver::IsOver();) PassTurn();

    EXPECT_EQ(BattleSceneManager::Current()->GetResultState(), BattleResult::kLose);
    // Four units or more must stand at the end, so a win from a nearly empty board does not pass.
    EXPECT_GE(Side(kEnemy).SelectFieldControllersWhereSummoned().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Classes, AgainstEachClass, testing::ValuesIn(kDeckClasses));

TEST_F(ComputerOpponentTest, StrengthsChooseDifferentRanksAndWeightsChangeTheRanking) {
    StartPlainBattle();
    Place(PlainUnit(), 0);
    Place(UnitWith(CharacterTrigger::kDeath), 1);
    PassUntilItThinks();
    // Keeps the pending thought from acting, so the ratings and all three choices see the same
    // position.
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);
    for (const uint32_t card : {UnitWith(CharacterTrigger::kDeath), UnitWith(CharacterTrigger::kDamageAfter)}) {
        Give(card, kEnemy);
    }
    const auto ratings = Ratings();
    // Without a spread in points, the comparison of strengths below would mean nothing.
    ASSERT_GT(ratings.front().Point, ratings.back().Point);

    std::map<uint32_t, int> chosenPoints;
    for (const uint32_t strength : {1, 3, 5}) {
        EnemyManager& computer = EnemyManager::Instance();
        computer.Reset();
        computer.InitAiMasterData(kEnemy, CardClass::kSev, 1, 1, strength);
        computer.SetAiMasterData();
        // No choice is recorded as 0 points, so the key appears either way and the wait can end.
        // The lambda refers to `strength`, which is why the wait has to be inside the loop.
        computer.StartAIBehavior([&](PlayerCamp, auto choice) { chosenPoints[strength] = choice ? choice->Point : 0; },
                                 kEnemy);
        WaitUntil([&] { return chosenPoints.contains(strength); }, "a choice");
    }
    EXPECT_EQ(chosenPoints[5], ratings.front().Point);
    // Strength 3 must choose strictly below 5, while 1 may tie with 3.
    EXPECT_LT(chosenPoints[3], chosenPoints[5]);
    EXPECT_LE(chosenPoints[1], chosenPoints[3]);

    // Lowers the base in the class's own row, not the common one. The whole list is searched, so
    // no use of a card may be left in it, even at a low rank.
    BattleAiMaster::Instance().TryGetValue(1, static_cast<uint32_t>(CardClass::kSev), 1)->_ptBase = -100;
    EXPECT_TRUE(std::ranges::none_of(Ratings(), &EnemyBehaviorValue::IsUseCard));
}

TEST_F(ComputerOpponentTest, AnAttackWeighsTheBlowsBothWaysAndWhetherTheTargetFalls) {
    StartPlainBattle();
    const uint32_t small = PlainUnitOfSoul(4), big = PlainUnitOfSoul(8);
    // Slots 0 and 1 belong to the player, 8 and 9 to the computer; each side has one small and one
    // big unit.
    for (const auto& [card, slot] : {std::pair(small, 0), {big, 1}, {small, 8}, {big, 9}}) Place(card, slot);
    PassUntilItThinks();
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);
    // Both rows are zeroed, so the points come from the blows and the two weights set below.
    ClearWeights(CommonRow(AiType::Common::kAttack));
    BattleAiMasterValue& target = CommonRow(AiType::Common::kAttackTarget);
    ClearWeights(target);
    target._pt8 = 20;  // it falls
    target._pt9 = 10;  // it stands

    // Keyed by the attacker's slot, then the target's. Points are the blow dealt less the blow
    // taken, plus a weight for the target. Slot 9 against 0 deals 8, takes 4 and fells it: 8 - 4 +
    // 20 = 24. Slot 8 against 1 deals 4, takes 8 and leaves it standing: 4 - 8 + 10 = 6.
    std::map<std::pair<int, int>, int> points;
    for (const EnemyBehaviorValue& attack : Ratings()) {
        if (attack.IsAttack()) points[{attack.Field->GetFieldIndex(), attack.FieldIndex}] = attack.Point;
    }
    // The blows are not capped by the souls, and the one that takes more is predicted to fall.
    EXPECT_EQ(points, (std::map<std::pair<int, int>, int>{
                          {{9, 0}, 8 - 4 + 20}, {{9, 1}, 20}, {{8, 0}, 20}, {{8, 1}, 4 - 8 + 10}}));
}

TEST_F(ComputerOpponentTest, EvolvesOnceATurnAndThreeTimesAtMostAcrossAResume) {
    const std::vector evolvers(30, UnitWith(CharacterTrigger::kEvolution));
    battle.Start({.enemyClass = CardClass::kLume, .enemyDeck = evolvers, .strengthId = 5});
    battle.Exchange();
    battle.WaitForMove();
    bool hasResumed = false;
    // `before` is the count after the previous turn. It is updated on `continue` too, since that
    // still runs the loop's last expression.
    for (int before = 0; !BattleDriver::IsOver(); before = Player(kEnemy).GetEvolutionCount()) {
        PassTurn();
        const int evolutions = Player(kEnemy).GetEvolutionCount();
        // The comparison adds 1 from the turn when evolving is allowed and 0 earlier. With
        // `before` at 1, the count may reach 2 on such a turn, but not 3.
        EXPECT_LE(evolutions, before + (Battle().GetTurnCnt() >= BattleManager::kAvailableRevolutionTurn));
        // The exchange is reached only when the count is 1, so the login and resume happen once,
        // right after the first evolution.
        if (evolutions != 1 || std::exchange(hasResumed, true)) continue;
        BattleDriver::LogIn(*this);
        battle.Resume();
        battle.WaitForMove();
    }
    EXPECT_TRUE(hasResumed);
    // The exact total shows that the resume neither gave back a spent evolution nor lost one that
    // was left.
    EXPECT_EQ(Player(kEnemy).GetEvolutionCount(), BattleManager::kEvolutionCnt);
}

TEST_F(ComputerOpponentTest, AnswersAmongUnitsThatHitBack) {
    StartPlainBattle();
    // Starting from 0 and from 8 gives both sides the same pair of units, in slots 0 and 1 and
    // slots 8 and 9.
    for (const int slot : {0, 8}) {
        Place(UnitWith(CharacterTrigger::kDamageAfter), slot);
        Place(UnitWith(CharacterTrigger::kDeath), slot + 1);
    }
    const int turn = Battle().GetTurnCnt();
    PassTurn();
    // A computer stuck among the triggered abilities would not hand the turn back, and the wait in
    // `PassTurn` would not be met.
    EXPECT_EQ(Battle().GetTurnCnt(), turn + 1);
}

TEST_F(ComputerOpponentTest, SurvivesARetireAndAQuitWhileItThinks) {
    StartPlainBattle();
    PassUntilItThinks();
    battle.Retire();
    battle.FinishResult();
    EXPECT_FALSE(ThreadManager::Instance().IsAlive(ThreadManager::ThreadKind::kEnemyAI));

    BattleDriver::LogIn(*this);
    StartPlainBattle();
    PassUntilItThinks();
    // Leaves the battle by a login instead of a retire. There is nothing to compare afterwards;
    // getting through it is the test.
    BattleDriver::LogIn(*this);
}

}  // namespace
}  // namespace veltrune
