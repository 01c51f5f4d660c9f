// A seed must give the same numbers with any standard library, so a seed replays the same game natively and
// in the browser. The expected values come from a separate implementation of the 32-bit Mersenne Twister
// and of the range mapping, not from a run of this code.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace {

using engine::RandomStream;

// One row of the table: a seed, a half-open range from min up to but not including maxExclusive,
// and the first numbers the stream must give in order.
struct IntCase {
    uint32_t seed;
    int min;
    int maxExclusive;
    std::vector<int> expected;
};

class RandomIntTable : public testing::TestWithParam<IntCase> {};

TEST_P(RandomIntTable, ASeedGivesTheSameWholeNumbersEverywhere) {
    const IntCase& c = GetParam();
    RandomStream stream(c.seed);
    // All draws come from one stream, so a draw that consumes too many or too few generator values
    // shifts every later one.
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(stream.Range(c.min, c.maxExclusive), c.expected[i]) << "draw " << i;
    }
}

// The rows for seed 7 fit low end plus remainder of the raw draw by the width. The first raw draw
// is 327741615: modulo 100 it gives 15, and modulo 7 it gives 5, so -3 + 5 = 2. The last row has a
// width of 4294967295, too large for a signed 32-bit difference.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomIntTable,
                         testing::Values(IntCase{7, 0, 100, {15, 92, 21, 86, 83, 47, 87, 79}},
                                         IntCase{7, -3, 4, {2, 3, 3, -2, -2, 1, 3, -2}},
                                         IntCase{1, 2, 6, {3, 5, 2, 2, 5, 3, 5, 3}},
                                         IntCase{
                                             7, INT_MIN, INT_MAX, {-1819742033, -1171069756, 1202242073}}));

TEST(RandomTest, ASeedGivesTheSameFractionsEverywhere) {
    RandomStream unit(7);
    for (float expected : {0.0763082579f, 0.227339044f, 0.779918849f, 0.3189722f}) {
        EXPECT_EQ(unit.Range(0.0f, 1.0f), expected);
    }
    // The same seed gives the same fractions, scaled to the range: -0.25 + 0.5 * 0.0763 is about
    // -0.2118.
    RandomStream jitter(7);
    for (float expected : {-0.211845875f, -0.136330485f, 0.139959425f, -0.0905138999f}) {
        EXPECT_EQ(jitter.Range(-0.25f, 0.25f), expected);
    }
}

TEST(RandomTest, ASeedGivesTheSameChancesAndOrderEverywhere) {
    RandomStream chances(3);
    std::vector<bool> drawn;
    for (int i = 0; i < 10; ++i) {
        drawn.push_back(chances.Chance(0.3f));
    }
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, false, true, true, false, false, false, false}));

    // The C++ standard does not fix the order std::shuffle produces, so the exact permutation is
    // pinned here.
    RandomStream order(1);
    std::vector<int> items(8);
    std::iota(items.begin(), items.end(), 0);
    order.Shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{7, 2, 1, 4, 6, 0, 3, 5}));
}

TEST(RandomTest, TheSharedStreamRestartsWithItsSeed) {
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Range(0, 100), 15);
    EXPECT_EQ(engine::Random::Range(0, 100), 92);
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Range(0, 100), 15);
}

TEST(RandomTest, EmptyRangesGiveTheirLowEndAndDrawNothing) {
    RandomStream stream(7);
    EXPECT_EQ(stream.Range(5, 5), 5);
    EXPECT_EQ(stream.Range(5, 2), 5);
    EXPECT_EQ(stream.Range(2.5f, 2.5f), 2.5f);
    // 15 is the first number of seed 7 for this range, so the three empty ranges above took
    // nothing from the stream.
    EXPECT_EQ(stream.Range(0, 100), 15);
}

TEST(RandomTest, EveryWholeNumberOfASmallRangeComesUpEquallyOften) {
    RandomStream stream(11);
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i) {
        int v = stream.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Shifts -2..3 to the indices 0..5.
        ++counts[static_cast<size_t>(v + 2)];
    }
    for (int count : counts) {
        // 60000 draws over 6 values average 10000 each with a standard deviation of about 91, so
        // 400 leaves ample room while still showing a real bias.
        EXPECT_NEAR(count, 10000, 400);
    }
}

TEST(RandomTest, ChanceZeroNeverAndOneAlways) {
    RandomStream stream(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(stream.Chance(0));
        ASSERT_TRUE(stream.Chance(1));
    }
}

} // namespace
