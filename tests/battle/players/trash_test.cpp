/*
 * Fills a player's trash and checks which cards leave it for a summon, what a sacrifice does to a
 * unit in it, and that copies of a card stay independent.
 */
#include "player_fixture.h"

namespace veltrune {
namespace {

using TrashTest = PlayerFixture;

TEST_F(TrashTest, ASummonTakesWhatItsRowNames) {
    const Ids pile = {3, kSpecialOne, kStrike, 1, 4, 1, 2};
    struct Case {
        uint32_t cardId;
        int rarity;
        bool isLowest;
        uint32_t count;
        Ids taken;
    };
    // kSpecialOne counts as card 1, and the pile is taken from the front. A count of 0 still takes
    // one card, and a count of 5 takes just the three that match. With rarity 4 and lowest
    // together, the lowest is sought among cards 4 and 2.
    for (const Case& each : std::vector<Case>{
             {1, 0, false, 2, {kSpecialOne, 1}},
             {3, 0, false, 0, {3}},
             {6, 0, false, 1, {}},
             {0, 4, false, 2, {4, 2}},
             {0, 0, true, 5, {kSpecialOne, 1, 1}},
             {0, 4, true, 1, {2}},
         }) {
        PlayerTrash trash;
        for (const uint32_t id : pile) trash.Add(id, 0);
        SupportTrashSummonMasterValue row;
        row._cardId = each.cardId;
        row._cardRarity = each.rarity;
        row._isLowest = each.isLowest;
        row._numberOfSummon = each.count;
        const RandomState before = Random::Shared().State();

        EXPECT_EQ(IdsOf(trash.PopCards(row)), each.taken);
        EXPECT_EQ(trash.Entities().size(), pile.size() - each.taken.size());
        EXPECT_EQ(Random::Shared().State(), before) << "nothing was cut, so nothing is shuffled";
    }
}

TEST_F(TrashTest, ASacrificedUnitStaysAndGrows) {
    PlayerTrash trash;
    trash.Add(kRevenant, 0);
    trash.Add(kStrike, 0);
    trash.Add(404, 0);

    // The unit is worth 3 when it is sacrificed and then grows by 2, hence the total of 5. It also
    // moves behind kStrike.
    EXPECT_EQ(trash.SacrificeRandomUnit(2).total, 3);
    EXPECT_EQ(IdsOf(trash.Entities()), (Ids{kStrike, kRevenant}));
    EXPECT_EQ(trash.GetTotalUnitSoul().total, 5);
}

TEST_F(TrashTest, TwoCopiesKeepTheirOwnCounts) {
    PlayerTrash trash;
    trash.Add(kRevenant, 0);
    trash.Add(kRevenant, 2);
    const auto first = trash.Entities()[0].GetSupports();
    const auto second = trash.Entities()[1].GetSupports();
    EXPECT_EQ(first.at(0)->GetToTrashCount(), 1);
    EXPECT_EQ(second.at(0)->GetToTrashCount(), 3);
}

}  // namespace
}  // namespace veltrune
