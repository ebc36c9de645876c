#include "battle/ai/random_manager.h"

#include <gtest/gtest.h>

namespace veltrune {
namespace {

// The expected numbers come from a separate model of the generator in plain 64-bit two's-complement arithmetic.

TEST(RandomManagerTest, StepsAndSeedsAsTheWordsSay) {
    RandomManager fresh;
    EXPECT_EQ(fresh.GetRand(), 571287666688411);
    EXPECT_EQ(fresh.GetRand(), 10760102966866);
    EXPECT_EQ(fresh.GetRand(), 3571221945151922);

    RandomManager seeded;
    seeded.SetSeed(1767000000);
    std::vector<int64_t> draws;
    for (int i = 0; i < 12; ++i) draws.push_back(seeded.GetRange(0, 10));
    EXPECT_EQ(draws, (std::vector<int64_t>{0, 4, 5, 6, 8, 2, 9, 8, 6, 1, 1, 2}));

    // A negative seed shifts its sign bit in from the right.
    RandomManager negative;
    negative.SetSeed(-5);
    std::vector<int64_t> coins;
    for (int i = 0; i < 16; ++i) coins.push_back(negative.GetRange(0, 2));
    EXPECT_EQ(coins, (std::vector<int64_t>{1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(negative.GetRange(5, 5), 5);
    EXPECT_EQ(negative.GetRange(2, 0), 0);
}

TEST(RandomManagerTest, ASeedThatClearsAWordStartsAgainFromTheFirstWords) {
    // After its five warm-up steps a new generator's first word is this, so the seed turns it into 0.
    RandomManager cleared;
    cleared.SetSeed(525359245135);
    RandomManager fresh;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cleared.GetRand(), fresh.GetRand());
}

TEST(RandomManagerTest, ABoundOfEqualEndsAndAOneCardShuffleStillDraw) {
    RandomManager a, b;
    EXPECT_EQ(a.GetRange(5, 5), 5);
    std::vector<int> one{7};
    b.Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(a.GetRand(), b.GetRand());
}

}  // namespace
}  // namespace veltrune
