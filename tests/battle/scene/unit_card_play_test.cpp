/*
 * Plays units from the hand in complete battles driven through BattleJourney and checks what
 * reaches the board, the hand and the battle log. One parameterized test covers the ordinary
 * course: it sets out the units of a case, releases the card, taps an option if there is one, then
 * answers a prompt per listed slot. Two plain tests cover a target given up halfway and a hand
 * that loses a card to a sacrifice. The order of waits matters throughout, since a tap is sent
 * once the prompt it answers is up.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/ui/log/battle_log_manager.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// How a unit whose abilities ask for targets is played.
struct Case {
    const char* name;
    // Zero stands for PlainUnit(), whose id is looked up when the test runs.
    uint32_t card;
    /// For a choose-one card: the option chosen.
    std::optional<int> option;
    // Slots filled before the card is played. Slot 0 must stay out of this list, because the
    // played card is released there.
    std::vector<int> units;
    /// The slots tapped once the card is released.
    std::vector<int> taps;
    /// Where the abilities must land, beside whatever else they reach.
    std::set<int> reached;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// which matters because the tests themselves are named by index.
void PrintTo(const Case& each, std::ostream* out) { *out << each.name; }

/// A battle against a computer that does nothing, with some units on the board.
class UnitCardPlayTest : public BattleJourney, public testing::WithParamInterface<Case> {
protected:
    static constexpr int kSlot = 0;

    // The computer's deck is nothing but equipment meant for its own characters, so with none on
    // its side it has nothing to put it on. The units of the case are therefore placed last, once
    // the wait for the player's move is over.
    void SetUp() override {
        const uint32_t idleCard = CardWhere([](const CardMasterValue& card) {
            return card.IsEquipment() && !card.IsSelectCard() && card.GetEquipmentData()->IsTargetMyCharacter();
        });
        battle.Start({.myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, idleCard)});
        battle.Exchange();
        battle.WaitForMove();
        for (const int slot : GetParam().units) Place(PlainUnit(), slot);
    }

    /// The slots that the abilities of a card reached, as the battle log tells them.
    static std::set<int> SlotsReachedBy(uint32_t cardId) {
        // A set, so a slot struck by several abilities of the same card counts once.
        std::set<int> slots;
        const BattleLogManager& log = BattleLogManager::Instance();
        for (int i = 0; i < log.GetLogCount(); ++i) {
            const auto entry = log.GetLog(i);
            // Entries without a source card are passed over before CardID is read. The match is by
            // card id, so entries from another copy of the same card would count too.
            if (!entry->GetFromCard() || entry->GetFromCard()->CardID != cardId) continue;
            for (const auto& target : entry->GetToCard()) slots.insert(target.FieldIndex);
        }
        return slots;
    }
};

TEST_P(UnitCardPlayTest, AsksForEachTargetAndPlaysTheCardOnce) {
    const Case& each = GetParam();
    // Taken before Give adds the card: one card in and one card played must bring the hand back to
    // this number.
    const int handCount = Player(kMy).GetHandCount();
    const int card = Give(each.card != 0 ? each.card : PlainUnit());
    const auto options = Player(kMy).GetHand(card)->GetCardMaster()->GetSelectCardIds();
    // The unit that lands carries the id of the chosen option, not of the card held. Card 91017
    // with option 1 lands as 91518, for instance. Both the board and the log are searched for this
    // id.
    const uint32_t played = each.option ? options.at(*each.option) : Player(kMy).GetHand(card)->GetCardId();

    battle.PlayCard(card, kSlot);
    if (each.option) {
        WaitUntil(BattleDriver::IsChoosingOption, "the options");
        battle.TapOption(*each.option);
    }
    // A case with taps {1, 8} answers two prompts in turn. With no taps the loop is skipped, and
    // the check after the wait shows that no target is being asked for.
    for (const int slot : each.taps) {
        WaitUntil(BattleDriver::IsChoosingSlot, "a target");
        battle.TapSlot(slot);
    }
    battle.WaitForMove();
    EXPECT_FALSE(BattleDriver::IsChoosingSlot());
    ASSERT_TRUE(UnitOn(kSlot));
    EXPECT_EQ(UnitOn(kSlot)->GetCardId(), played);
    EXPECT_EQ(Player(kMy).GetHandCount(), handCount);
    // Choosing an option must not count as a second card played.
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
    const std::set<int> reached = SlotsReachedBy(played);
    // Extra slots are allowed: {0, 8} passes even if slot 1 was reached as well, and an empty set
    // checks nothing here.
    for (const int slot : each.reached) EXPECT_TRUE(reached.contains(slot)) << "slot " << slot;
    Snap("played");
}

/// A chosen unit whose target is given up puts its choose-one card back into the hand, for another go.
class UnitCardPlayCancelTest : public BattleJourney {};

TEST_F(UnitCardPlayCancelTest, AChosenUnitWhoseTargetIsGivenUpLeavesItsCardInTheHand) {
    const uint32_t idleCard = CardWhere([](const CardMasterValue& card) {
        return card.IsEquipment() && !card.IsSelectCard() && card.GetEquipmentData()->IsTargetMyCharacter();
    });
    battle.Start({.myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, idleCard)});
    battle.Exchange();
    battle.WaitForMove();
    Place(PlainUnit(), 8);
    const int card = Give(91017);

    // The first round gives the target up and the second plays the same card to its end, which
    // shows that the cancelled attempt left nothing behind that blocks another.
    for (const bool isGivenUp : {true, false}) {
        battle.PlayCard(card, 0);
        WaitUntil(BattleDriver::IsChoosingOption, "the options");
        battle.TapOption(1);
        WaitUntil(BattleDriver::IsChoosingSlot, "a target");
        if (isGivenUp) battle.TapBesideBoard();
        if (!isGivenUp) battle.TapSlot(8);
        battle.WaitForMove();
        if (!isGivenUp) break;
        Frames(30);
        // The card must be back at its old index under its own id, not the option's, because the
        // next round plays it by that index.
        EXPECT_EQ(Player(kMy).GetHand(card)->GetCardId(), 91017u);
        EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 0);
        EXPECT_FALSE(UnitOn(0));
    }
    EXPECT_EQ(UnitOn(0)->GetCardId(), 91518u);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
}

/// A unit that sacrifices a card of its owner's hand.
class HandSacrificeTest : public BattleJourney {};

// The cards left in the hand used to keep the gap of the one sacrificed until the next draw or play.
TEST_F(HandSacrificeTest, TheHandClosesUpOverTheCardSacrificedFromIt) {
    constexpr uint32_t kSacrificer = 51012;
    battle.Start({.myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, PlainUnit())});
    battle.Exchange();
    battle.WaitForMove();
    PlayerData& me = Player(kMy);
    const int card = Give(kSacrificer);
    // Counted with the sacrificing unit already in hand. Playing it takes one card and its ability
    // another, hence the two fewer below. From a hand of three, one card is left to compare; a
    // smaller hand would leave the position loop empty.
    const int handCount = me.GetHandCount();
    ASSERT_GE(handCount, 3);

    battle.PlayCard(card, 0);
    battle.WaitForMove();
    Frames(30);
    ASSERT_TRUE(UnitOn(0));
    EXPECT_EQ(UnitOn(0)->GetCardId(), kSacrificer);
    ASSERT_EQ(me.GetHandCount(), handCount - 2);
    Snap("after-sacrifice");
    std::vector<Vec3> standing;
    // Positions are recorded before HandAlign lays the hand out afresh. If the gap had already
    // closed, that call moves nothing and both sets of positions agree.
    for (const auto& left : me.GetHandList()) standing.push_back(left->GetPosition());

    me.HandAlign();
    Frames(30);
    for (size_t i = 0; i < standing.size(); ++i) {
        const Vec3 laidOut = me.GetHandList()[i]->GetPosition();
        EXPECT_NEAR(standing[i].x, laidOut.x, 0.01f) << "card " << i;
        EXPECT_NEAR(standing[i].z, laidOut.z, 0.01f) << "card " << i;
    }
}

// An option of {} means that the card offers no choice, while 0 picks the first option. Tests are
// named by index because GoogleTest does not accept the spaces in the case names, so a case
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Debuts, UnitCardPlayTest,
    testing::Values(Case{"no ability", 0, {}, {}, {}, {}}, Case{"an enemy to hit", 11007, {}, {8}, {8}, {8}},
                    Case{"no enemy to hit", 11007, {}, {}, {}, {}},
                    Case{"an ally to raise and an enemy to hit", 91520, {}, {1, 8}, {1, 8}, {1, 8}},
                    Case{"itself raised and an enemy to bind", 91016, {}, {8}, {8}, {0, 8}},
                    Case{"itself raised and no enemy to bind", 91016, {}, {}, {}, {0}},
                    Case{"an enemy to charm", 31001, {}, {8}, {8}, {8}},
                    Case{"itself raised and an enemy to charm", 31016, {}, {8}, {8}, {0, 8}},
                    Case{"itself and its neighbours raised", 91517, {}, {1}, {}, {}},
                    Case{"an option without ability", 11022, 0, {}, {}, {}},
                    Case{"an option that raises its neighbours", 91017, 0, {1}, {}, {}},
                    Case{"an option that hits a line", 91017, 1, {8}, {8}, {8}},
                    Case{"an option that finds no line to hit", 91017, 1, {}, {}, {}},
                    Case{"an option that raises an ally and hits an enemy", 91020, 0, {1, 8}, {1, 8}, {1, 8}},
                    Case{"an option that raises itself and lowers an enemy", 91020, 1, {8}, {8}, {0, 8}},
                    Case{"an option that raises itself and finds no enemy", 91020, 1, {}, {}, {0}}),
    [](const testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace veltrune
