/*
 * Covers the hand from the opening deal through drawing, exchanging, searching and playing to its
 * layout on screen. Seat prepares a player, the helpers start an operation and step frames until
 * its callback arrives, and the tests then compare card ids in hand, deck and trash. Several tests
 * also compare the state of the shared Random, since two clients stay in step only if they consume
 * the same random numbers.
 */
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "player_fixture.h"

namespace veltrune {
namespace {

class HandTest : public PlayerFixture {
protected:
    // Returns the ids that reached the hand, not those that were drawn and discarded. The optional
    // tells a callback that never came, which fails the test, from one that delivered no cards.
    Ids DrawAll(PlayerData& player, int count) {
        std::optional<Ids> drawn;
        player.Draw([&](const PlayerData::CardList& cards) { drawn = IdsOf(cards); }, count, 0);
        EXPECT_TRUE(StepUntil([&] { return drawn.has_value(); }, 300));
        return drawn.value_or(Ids());
    }

    // Brings the player to the point where an exchange can be made: three cards drawn, 60 frames
    // for them to arrive, then the idle state.
    void Deal(PlayerData& player, const Ids& deck) {
        Seat(player, deck);
        player.FirstDrawMulti(3, 0.2f);
        Step(60);
        player.HandExchangeIdle();
    }

    // Positions are indexes into the hand. The state is the other client's random state as text;
    // empty means the exchange is made locally.
    void Exchange(PlayerData& player, std::vector<int> positions, std::string state = "") {
        bool isDone = false;
        player.HandExChange(std::move(positions), [&] { isDone = true; }, std::move(state));
        EXPECT_TRUE(StepUntil([&] { return isDone; }, 300));
    }

    static void Place(int slot) {
        Field::GetFieldControllerFromFieldIndex(slot)->Summon(
            FieldCharacterController::Create(Card(1), Field::CampOf(slot), slot, false, false));
    }
};

TEST_F(HandTest, DrawsStopAtAFullHandAndAnEmptyDeck) {
    for (PlayerData* player : {&Me(), &Enemy()}) {
        // The zeros in the deck are dropped, which leaves 2 and 3, so the support added to deck
        // entry 0 lands on card 2 and its soul becomes 2 + 2 = 4. Card 2 fills the eighth and last
        // place, card 3 goes to the trash, and the third draw finds no deck.
        Seat(*player, {0, 2, 0, 3}, Ids(7, 1));
        player->GetDeckList()[0].AddSupport(Blessing());

        EXPECT_EQ(DrawAll(*player, 3), Ids{2});
        EXPECT_EQ(player->GetHand(7)->GetStatusSoul(), 4);
        EXPECT_EQ(TrashOf(*player), Ids{3});
        EXPECT_EQ(player->GetDeckNumber(), 0);
    }
    Step(90);
    size_t cardsOnScreen = 0;
    for (const auto& root : Object::Roots()) cardsOnScreen += root->GetComponents<FieldCardController>().size();
    // Eight cards for each player; the discarded ones must have left the scene.
    EXPECT_EQ(cardsOnScreen, 16u);
}

TEST_F(HandTest, BothClientsAgreeOnAnExchange) {
    PlayAgainst(BattleManager::EnemyType::kUser);
    const Ids deck = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Deal(Me(), deck);
    Deal(Enemy(), deck);
    ASSERT_EQ(HandOf(Me()), (Ids{1, 2, 3}));
    ASSERT_EQ(HandOf(Enemy()), HandOf(Me()));

    const RandomState sent = Random::Shared().State();
    Exchange(Me(), {2, 0});
    // The exchange puts the shared generator back, so the state noted before it is still the one
    // to send.
    EXPECT_EQ(Random::Shared().State(), sent);
    Random::Shared().Seed(99);
    // Repeats the exchange as the other client would, from a different local seed. The duplicate 2
    // and the positions -1 and 7, which match no card, must change nothing.
    Exchange(Enemy(), {0, 2, 2, -1, 7}, RandomStateToText(sent));

    // Replacements come off the top of the deck and fill positions in hand order, whichever order
    // they were named in: 1 becomes 4 and 3 becomes 5. The returned cards are shuffled in
    // afterwards.
    EXPECT_EQ(HandOf(Me()), (Ids{4, 2, 5}));
    EXPECT_EQ(HandOf(Enemy()), HandOf(Me()));
    EXPECT_EQ(DeckOf(Enemy()), DeckOf(Me()));
    EXPECT_TRUE(std::ranges::is_permutation(DeckOf(Me()), Ids{1, 3, 6, 7, 8, 9}));
    EXPECT_EQ(Random::Shared().State(), Random(99).State());
}

TEST_F(HandTest, KeepingTheOpeningHandDoesNotShuffle) {
    Deal(Me(), {1, 2, 3, 4, 5, 6});
    const RandomState before = Random::Shared().State();
    Exchange(Me(), {});
    EXPECT_EQ(Random::Shared().State(), before);
    Exchange(Me(), {1}, "not a state");
    // Returning a card does move the generator, which gives the equality above its meaning. Text
    // that is no valid state must not stop the exchange.
    EXPECT_NE(Random::Shared().State(), before);
}

TEST_F(HandTest, ASearchLiftsItsPicksInReverseOrder) {
    Seat(Me(), {1, 2, 3, 4, 5, 6});
    // A copy of the generator that predicts the picks without disturbing the real one.
    Random twin = Random::Shared();
    Ids candidates = {2, 4, 6};
    Ids expected = DeckOf(Me());
    for (const int left : {3, 2}) {
        const uint32_t pick = candidates[twin.Range(0, left)];
        std::erase(candidates, pick);
        std::erase(expected, pick);
        // Each pick goes on top of the one before. Picking 4 and then 2 turns 1 2 3 4 5 6 into 2 4
        // 1 3 5 6.
        expected.insert(expected.begin(), pick);
    }

    const auto found = Me().SearchCard(CardKind::kCharacter, "rare:4,num:2,add:90");
    EXPECT_EQ(found.count, 2);
    EXPECT_EQ(found.afterAddSupportId, 90u);
    EXPECT_EQ(DeckOf(Me()), expected);
    EXPECT_EQ(Random::Shared().State(), twin.State());
}

TEST_F(HandTest, SearchConditions) {
    Seat(Me(), {kStrike, kSpecialOne, 1, 2, 4, kTrap});
    EXPECT_EQ(Me().GetDeckNumberFromConditions(CardKind::kCharacter, "rare:4, category:1"), 1);
    // Both support cards count although neither has a category, and a rare without a number
    // filters nothing.
    EXPECT_EQ(Me().GetDeckNumberFromConditions(CardKind::kSupport, "category:1,rare"), 2);
    // The lookup goes by contents id, which card 8 shares with card 1, and card 8 lies nearer the
    // top.
    EXPECT_EQ(Me().PopDeckCard(1).cardId, kSpecialOne);
    EXPECT_EQ(Me().PopDeckCard(6).cardId, 0u);
    EXPECT_EQ(Me().SearchCard(CardKind::kCharacter, "num:0").count, 0);
    EXPECT_EQ(Me().SearchCard(CardKind::kSupport, "num:5", true).count, 1);
    EXPECT_EQ(DeckOf(Me()), (Ids{kTrap, kStrike, 1, 2, 4}));
}

TEST_F(HandTest, ThreeCardsATurn) {
    Seat(Me(), {}, {1, kTrap, 2, 3});
    EXPECT_FALSE(Me().IsCombo());
    const auto first = Me().GetHand(0);
    Me().UseCard(first);
    // The card has already left the hand, so using it again must not count towards the three.
    // Otherwise the trap would be the third and card 3 would no longer be available below.
    Me().UseCard(first);
    EXPECT_TRUE(Me().IsCombo());
    Me().UseCard(Me().GetHand(0));
    EXPECT_EQ(IdsOf(Me().GetAvailableHand(3)), Ids{3});
    Me().UseCard(Me().GetHand(0));
    EXPECT_TRUE(Me().GetAvailableHand().empty());
    // The used units do not go to the trash, while the trap does.
    EXPECT_EQ(TrashOf(Me()), Ids{kTrap});
    Me().TurnStart();
    EXPECT_EQ(IdsOf(Me().GetAvailableHand()), Ids{3});
}

TEST_F(HandTest, ACardIsPlayableWhenItHasSomewhereToGo) {
    Seat(Me(), {}, {1, kSaboteur, kStrike, kStrikeOrTrap, kGamble, kSword});
    Seat(Enemy(), {});
    // On an empty board the strike lacks an enemy unit and the sword lacks a unit to equip.
    EXPECT_EQ(IdsOf(Me().GetAvailableHand()), (Ids{1, kSaboteur, kStrikeOrTrap, kGamble}));

    // Init leaves the hand as it is, so the same six cards are judged again under another skin.
    // With eight units of its own the side has no room for card 1, but the saboteur lands on the
    // other side.
    Seat(Me(), {}, {}, kGeshSkin);
    for (int slot = 0; slot < 8; ++slot) Place(slot);
    EXPECT_EQ(IdsOf(Me().GetAvailableHand()), (Ids{kSaboteur, kStrikeOrTrap, kSword}));

    Place(8);
    EXPECT_EQ(IdsOf(Me().GetAvailableHand()), (Ids{kSaboteur, kStrike, kStrikeOrTrap, kGamble, kSword}));
}

TEST_F(HandTest, SacrificingEveryUnitNeedsNoDraw) {
    Seat(Me(), {}, {kStrike, 1});
    const auto unit = Me().GetHand(1);
    unit->AddSupport(Blessing(), -1, false);
    const RandomState before = Random::Shared().State();
    int ends = 0;

    // Soul 1, the blessing's 2 and the sacrifice bonus of 10. Two units are asked for and the hand
    // holds one, so there is nothing to choose and the generator stays put.
    EXPECT_EQ(Me().SacrificeRandomUnitFromHand(2, [&] { ++ends; }).total, 1 + 2 + 10);
    Step(150);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(unit);
    EXPECT_EQ(HandOf(Me()), Ids{kStrike});
    EXPECT_EQ(TrashOf(Me()), Ids{1});
    EXPECT_EQ(Random::Shared().State(), before);
}

TEST_F(HandTest, ReturnedCardsOverflowIntoTheTrash) {
    Seat(Me(), {}, Ids(7, 1));
    int ends = 0;
    // Two copies with one place free: the first becomes the eighth card, the second goes to the
    // trash, and the callback still comes once.
    Me().FieldToHand(Card(kSword), Vec3(0), [&] { ++ends; }, 2);
    Step(30);
    // With the hand full the callback receives a null card and adds 1; a real card would add 100
    // and spoil the total.
    Me().FieldToHand(Card(2), Vec3(0), [&](Ref<FieldCardController> card) { ends += card ? 100 : 1; });
    Step(60);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Me().GetHand(7)->GetCardId(), kSword);
    EXPECT_EQ(TrashOf(Me()), (Ids{kSword, 2}));
}

TEST_F(HandTest, TheArcIsCentredAndASwipeIsLimited) {
    const auto angles = [] { return Me().MakeHandAlignPosition(30, {0, -52, 0}, 6); };
    Seat(Me(), {}, {1, 2});
    // Two cards sit evenly around 90 degrees, at 87.5 and 92.5. An angle below 90 lies to the
    // right, hence the positive x.
    EXPECT_FLOAT_EQ(angles()[0].angle, 87.5f);
    EXPECT_GT(angles()[0].pos.x, 0);
    EXPECT_FLOAT_EQ(angles()[1].pos.y, 4.65f);

    Seat(Me(), {}, Ids(6, 1));
    Me().HandRotate(500);
    // The eight cards now in hand keep their arc, and the swipe of 500 is cut to 14 degrees off
    // centre.
    EXPECT_FLOAT_EQ((angles().front().angle + angles().back().angle) / 2, 104);
}

TEST_F(HandTest, TheOpponentsPointingSurvivesBadMessagesAndALayout) {
    Seat(Enemy(), {}, {1, 2});
    Enemy().HandAlign();
    Step(20);
    const auto card = Enemy().GetHand(1);
    // Taken after the layout has settled, as both distances below are measured from here.
    const Vec3 rest = card->GetPosition();

    Enemy().SetHandOperation(-1, 1);
    Enemy().SetHandOperation(1, 1);
    Enemy().SetHandOperation(1, 2);
    Step(4);
    Enemy().HandAlign();
    Step(20);
    // Still raised by 1 although HandAlign has laid the hand out again in the meantime.
    EXPECT_NEAR(glm::distance(card->GetPosition(), rest), 1, 0.01);

    Enemy().SetEndHandOperation();
    Step(20);
    EXPECT_NEAR(glm::distance(card->GetPosition(), rest), 0, 0.01);
}

}  // namespace
}  // namespace veltrune
