#include <gtest/gtest.h>

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "engine/tween/tween.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

class SoloBattleTest : public BattleJourney {
protected:
    /// The player holds plain units, against a computer that has no card it could play.
    void StartQuietBattle(CardClass myClass = CardClass::kSev) {
        const uint32_t idleCard = CardWhere([](const CardMasterValue& card) {
            return card.IsEquipment() && !card.IsSelectCard() && card.GetEquipmentData()->IsTargetMyCharacter();
        });
        battle.Start(
            {.myClass = myClass, .myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, idleCard)});
        battle.Exchange();
        battle.WaitForMove();
    }
};

TEST_F(SoloBattleTest, RunsFromTheExchangeToTheResultAndRepeatsFromItsSeed) {
    std::vector<std::string> endings;
    for (int run = 0; run < 2; ++run) {
        BattleDriver::LogIn(*this);
        battle.Start({.myClass = CardClass::kLume, .enemyClass = CardClass::kGesh, .seed = 7});
        const PlayerData::CardList dealt = Player(kMy).GetHandList();
        battle.Exchange({0, 2});
        battle.WaitForMove();
        EXPECT_FALSE(Player(kMy).IsMine(dealt[0].Get()) || Player(kMy).IsMine(dealt[2].Get()));
        EXPECT_TRUE(Player(kMy).IsMine(dealt[1].Get()));

        BattleBot bot(battle, 7);
        while (Battle().GetTurnCnt() < 6 && bot.Move()) {
        }
        endings.push_back(BattleDriver::Describe());
        bot.PlayToEnd();
        battle.FinishResult();
        EXPECT_EQ(Battle().GetTurnCnt(), 7);
        EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
    }
    EXPECT_EQ(endings[0], endings[1]);
}

TEST_F(SoloBattleTest, TheExchangeAreaAsksForCardsOnlyWhileNoneLiesInIt) {
    battle.Start({.myClass = CardClass::kSev, .seed = 3});
    const Ref<FieldCardController> card = Player(kMy).GetHand(0);
    const auto dragAndRest = [&](Vec3 to) {
        Drag(BattleDriver::TouchPoint(card->GetPosition()), BattleDriver::TouchPoint(to));
        WaitUntil([&] { return !Tween::IsRunning(card->GetObject()); }, "the card to rest");
    };
    Frames(30);
    EXPECT_TRUE(Find("ChangeArea/Hint"));
    const Vec3 rest = card->GetPosition();
    dragAndRest({rest.x, 0, 5});
    EXPECT_FALSE(Find("ChangeArea/Hint"));
    // Taken back to the hand, it leaves the area empty and asking again.
    dragAndRest(rest);
    EXPECT_TRUE(Find("ChangeArea/Hint"));
    battle.Exchange();
}

TEST_F(SoloBattleTest, TheRandomMoverSometimesEndsItsTurnWithMovesLeft) {
    battle.Start({.myClass = CardClass::kRud, .enemyClass = CardClass::kRud, .seed = 5});
    BattleBot bot(battle, 5, BattleBot::Style::kRandomMove);
    int endsWithCardsLeft = 0;
    std::optional<int> turnOfPlayableHand;
    for (battle.WaitForMove(); !BattleDriver::IsOver(); battle.WaitForMove()) {
        const int turn = Battle().GetTurnCnt();
        if (turnOfPlayableHand && *turnOfPlayableHand != turn) ++endsWithCardsLeft;
        turnOfPlayableHand.reset();
        if (BattleDriver::IsWaitingForMove() && !Player(kMy).GetAvailableHand().empty()) turnOfPlayableHand = turn;
        if (!bot.Move()) break;
    }
    battle.FinishResult();
    EXPECT_EQ(Battle().GetTurnCnt(), BattleManager::kGoToResultStateTurn);
    EXPECT_GE(endsWithCardsLeft, 1);
}

TEST_F(SoloBattleTest, SaysWhyAMoveIsRefusedAndChangesNothing) {
    const auto expectRefusal = [this](SystemMessage message, const Action& move) {
        const std::string before = BattleDriver::Describe();
        move();
        WaitUntil([message] { return Message() == message; }, "the refusal");
        battle.WaitForMove();
        EXPECT_EQ(BattleDriver::Describe(), before);
    };
    StartQuietBattle();
    const int equipment = Give(CardWhere([](const CardMasterValue& card) { return card.IsEquipment(); }));
    expectRefusal(SystemMessage::kNoneTarget, [&] { battle.PlayCard(equipment); });

    for (const int slot : {0, 1, 2}) {
        battle.PlayCard(0, slot);
        battle.WaitForMove();
        EXPECT_TRUE(UnitOn(slot));
    }
    expectRefusal(SystemMessage::kUseCardOver, [&] { battle.PlayCard(0, 3); });

    Place(PlainUnit(), 8);
    Place(CardWhere(
              [](const CardMasterValue& card) { return card.IsCharacter() && card.GetCharacterData()->_protection; }),
          9);
    expectRefusal(SystemMessage::kNotAttack, [&] { battle.Attack(0, 9); });
    Place(PlainUnit(), 3);
    expectRefusal(SystemMessage::kNotSelectAppeal, [&] { battle.Attack(3, 8); });

    const int soul = UnitOn(9)->GetNowSoul();
    battle.Attack(3, 9);
    battle.WaitForMove();
    EXPECT_TRUE(!UnitOn(9) || UnitOn(9)->GetNowSoul() < soul);
}

TEST_F(SoloBattleTest, AChoiceThatIsGivenUpLeavesTheCardInTheHand) {
    StartQuietBattle();
    Place(PlainUnit(), 0);
    Place(PlainUnit(), 8);
    const int twoTargets = Give(CardWhere([](const CardMasterValue& card) {
        const auto support = card.IsSupport() && !card.IsSelectCard() ? card.GetSupportData() : nullptr;
        return support && support->IsSecondTargetSupport() && support->ShouldRunTargetSelect();
    }));
    const int chooseOne =
        Give(CardWhere([](const CardMasterValue& card) { return card.IsSelectCard() && card.IsCharacter(); }));
    const std::string before = BattleDriver::Describe();

    battle.PlayCard(twoTargets);
    WaitUntil(BattleDriver::IsChoosingSlot, "the first target");
    battle.TapSlot(Player(kMy).GetHand(twoTargets)->GetSupportData()->IsTargetEnemy() ? 8 : 0);
    Snap("second-target");
    EXPECT_TRUE(BattleDriver::IsChoosingSlot());
    battle.TapBesideBoard();
    battle.WaitForMove();

    battle.PlayCard(chooseOne, 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the options");
    Frames(20);
    Snap("options");
    battle.TapBesideBoard();
    battle.WaitForMove();
    Frames(30);
    Snap("given-up");
    EXPECT_EQ(BattleDriver::Describe(), before);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 0);

    const auto options = Player(kMy).GetHand(chooseOne)->GetCardMaster()->GetSelectCardIds();
    battle.PlayCard(chooseOne, 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the options");
    battle.TapOption(1);
    for (BattleBot bot(battle, 1); battle.WaitForMove(), BattleDriver::IsChoosingSlot();) bot.Move();
    ASSERT_TRUE(UnitOn(1));
    EXPECT_EQ(UnitOn(1)->GetCardId(), options[1]);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
}

TEST_F(SoloBattleTest, ASupportOnAUnitItMayNotChooseSaysWhoToChooseAndReturnsToTheHand) {
    StartQuietBattle();
    Place(PlainUnit(), 0);
    Place(PlainUnit(), 8);
    const int support = Give(CardWhere([](const CardMasterValue& card) {
        const auto data = card.IsSupport() && !card.IsSelectCard() ? card.GetSupportData() : nullptr;
        return data && data->ShouldRunTargetSelect() && data->IsTargetEnemy() && !data->IsSecondTargetSupport();
    }));
    const std::string before = BattleDriver::Describe();

    battle.PlayCard(support);
    WaitUntil(BattleDriver::IsChoosingSlot, "the target");
    battle.TapSlot(0);
    WaitUntil([] { return Message() == SystemMessage::kPleaseSelectEnemyUnit; }, "the refusal");
    Snap("own-unit-refused");
    // The refusal ends the choice: the card is back in the hand and may be played again.
    battle.WaitForMove();
    Frames(30);
    Snap("back-in-hand");
    EXPECT_FALSE(BattleDriver::IsChoosingSlot());
    EXPECT_EQ(BattleDriver::Describe(), before);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 0);

    battle.PlayCard(support);
    WaitUntil(BattleDriver::IsChoosingSlot, "the target");
    battle.TapSlot(8);
    battle.WaitForMove();
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
}

TEST_F(SoloBattleTest, ADragWhileCardsAreDrawnLosesNoCardAndTheNextDragPlays) {
    StartQuietBattle();
    battle.EndTurn();
    const int held = Player(kMy).GetHandCount();
    // The opponent's turn passes; ours opens with cards flying from the deck.
    const auto drawing = [held] {
        return Battle().IsMyTurn() && Player(kMy).GetHandCount() > held &&
               std::ranges::any_of(Player(kMy).GetHandList(),
                                   [](const auto& card) { return Tween::IsRunning(card->GetObject()); });
    };
    WaitUntil(drawing, "the draw");
    const Ref<FieldCardController> card = Player(kMy).GetHand(0);
    const Vec2 lifted = BattleDriver::TouchPoint(card->GetPosition()) + Vec2(0, 150);
    const Vec2 slot = BattleDriver::TouchPoint(Field::GetFieldControllerFromFieldIndex(0)->GetPosition());
    Press(lifted - Vec2(0, 150));
    for (int i = 0; i <= 12; ++i) MoveTo(Lerp(lifted, slot, static_cast<float>(i) / 12));
    Snap("dragged-while-drawing");
    Release();
    battle.WaitForMove();
    Frames(30);
    Snap("after-the-draw");
    EXPECT_TRUE(Player(kMy).IsMine(card.Get()));
    EXPECT_EQ(Player(kMy).GetHandCount(), std::min(held + 2, static_cast<int>(PlayerData::kHandMax)));
    EXPECT_FALSE(UnitOn(0));

    battle.PlayCard(0, 1);
    battle.WaitForMove();
    EXPECT_TRUE(UnitOn(1));
}

TEST_F(SoloBattleTest, EvolvesOnceATurnAndRetiresDuringABanner) {
    StartQuietBattle(CardClass::kLume);
    while (Battle().GetTurnCnt() < BattleManager::kAvailableRevolutionTurn) {
        battle.EndTurn();
        battle.WaitForMove();
    }
    const uint32_t unit = CardWhere([](const CardMasterValue& card) {
        return card.IsCharacter() && card.GetCharacterData()->GetSupportIdFromTrigger(
                                         false, CharacterTrigger::kEvolution, CardCategory::kNone);
    });
    for (const int slot : {0, 1}) Place(unit, slot);
    for (const int slot : {0, 1}) {
        battle.Evolve(slot);
        for (BattleBot bot(battle, 1); battle.WaitForMove(), BattleDriver::IsChoosingSlot();) bot.Move();
    }
    EXPECT_TRUE(UnitOn(0)->IsEvolutioned());
    EXPECT_FALSE(UnitOn(1)->IsEvolutioned());

    battle.EndTurn();
    WaitUntil([] { return Battle().IsSceneState(SceneState::kTurnUp); }, "the banner");
    battle.Retire();
    battle.FinishResult();
    EXPECT_TRUE(Battle().IsSceneState(SceneState::kResult));
    EXPECT_EQ(BattleSceneManager::Current()->GetResultState(), BattleResult::kLose);
}

TEST_F(SoloBattleTest, ResumesAtTheEndOfTheLastTurn) {
    battle.Start({.myClass = CardClass::kGesh, .difficulty = SingleDifficult::kHard});
    BattleBot bot(battle, 3);
    while (bot.Move()) {
        battle.WaitForMove();
        if (Battle().GetTurnCnt() >= 2 && BattleDriver::IsWaitingForMove()) break;
    }
    battle.EndTurn();
    WaitUntil([] { return Battle().IsSceneState(SceneState::kTurnUp); }, "the banner");
    const std::string saved = BattleDriver::Describe();
    Frames(200);

    BattleDriver::LogIn(*this);
    battle.Resume();
    EXPECT_EQ(BattleDriver::Describe(), saved);
    EXPECT_EQ(Battle().GetDifficult(), SingleDifficult::kHard);
    battle.WaitForMove();
    Snap("resumed");
    battle.Retire();
}

class ShortSoak : public BattleJourney, public testing::WithParamInterface<int> {};

TEST_P(ShortSoak, RandomDecksPlayToTheEnd) {
    BattleBot bot(battle, GetParam());
    battle.Start(bot.RandomBattle());
    bot.PlayToEnd();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortSoak, testing::Range(1, 5));

}  // namespace
}  // namespace veltrune
