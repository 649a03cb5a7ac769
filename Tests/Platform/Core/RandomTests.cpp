/*
 * Checks the seeded random source: equal seeds repeat the same draws, integer ranges leave out
 * their maximum, float ranges stay between their ends in either order, and the results spread over
 * the range. Each generator gets a fixed seed, so a run repeats exactly, the statistical checks
 * included. The helper Draws mixes three kinds of draw, and the last test uses it to compare whole
 * scenes by their seed option.
 */
#include "Platform/Core/Random.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace CoreTests {
namespace {

using Platform::Random;

// A mixed sequence of draws, as a game makes them.
std::vector<double> Draws(Random& random, int count) {
    // An int or a float converts to double without loss, so comparing two such vectors compares
    // the draws exactly.
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.Range(0, 25));
        draws.push_back(random.Range(-3.5f, 9.0f));
        draws.push_back(random.Value());
    }
    return draws;
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    const auto first = Draws(a, 200);
    EXPECT_EQ(first, Draws(b, 200));
    EXPECT_NE(first, Draws(other, 200));

    a.Seed(1234);
    EXPECT_EQ(first, Draws(a, 200));
}

TEST(Random, TheMappingOfRawNumbersIsOurOwnAndFixed) {
    // The engine's raw numbers are fixed by the standard; these values pin our mapping of them, so a
    // seed gives the same game whatever the compiler or its library.
    Random random(42);
    // Each draw moves the generator on, so these values belong to this order; a draw added or
    // moved changes the ones after it.
    EXPECT_EQ(random.Range(0, 100), 37);
    EXPECT_EQ(random.Range(0, 100), 79);
    EXPECT_EQ(random.Range(0, 100), 95);
    EXPECT_FLOAT_EQ(random.Value(), 0.183434799f);
    EXPECT_FLOAT_EQ(random.Range(-1.0f, 1.0f), 0.463987947f);
    EXPECT_FLOAT_EQ(random.Range(10.0f, 20.0f), 17.7969093f);
}

TEST(Random, IntegerRangesLeaveOutTheirTop) {
    struct Case {
        int Min;
        int Max;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-100, -97}};
    for (const Case& c : cases) {
        Random random(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.Min, c.Max);
            ASSERT_GE(value, c.Min);
            ASSERT_LT(value, c.Max);
            seen.insert(value);
        }
        // All values of the range must have turned up: {-2, 2} gives -2, -1, 0 and 1, so 4.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.Max - c.Min)) << c.Min << ".." << c.Max;
    }
}

TEST(Random, AnEmptyIntegerRangeGivesItsMinimum) {
    Random random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed ends count as empty here and give the first argument, unlike the float ranges.
    EXPECT_EQ(random.Range(9, 3), 9);
}

TEST(Random, TheWidestIntegerRangeIsSafe) {
    Random random(7);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 4294967295, does not fit an int, so it cannot be worked out as Max - Min in
        // int.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random random(99);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        ++counts[random.Range(0, 3)];
    }
    for (int count : counts) {
        // Counts of this kind stray by about 82 (one standard deviation), so 300 leaves room for
        // chance but not for a marked bias.
        EXPECT_NEAR(count, 10000, 300);
    }
}

TEST(Random, FloatRangesStayWithinBothEnds) {
    struct Case {
        float Min;
        float Max;
    };
    // Reversed ends are a range too.
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {0.1f, 0.1000001f}, {100.0f, 1e6f}, {5.0f, 1.0f}};
    for (const Case& c : cases) {
        Random random(3);
        const float low = std::min(c.Min, c.Max);
        const float high = std::max(c.Min, c.Max);
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.Min, c.Max);
            ASSERT_GE(value, low) << c.Min << ".." << c.Max;
            ASSERT_LE(value, high) << c.Min << ".." << c.Max;
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(smallest, low + (high - low) * 0.01f) << c.Min << ".." << c.Max;
        // For {-5, 5} the margin is 0.1, so 5,000 draws must reach 4.9 or more and, in the check
        // above, -4.9 or less.
        EXPECT_GE(largest, high - (high - low) * 0.01f) << c.Min << ".." << c.Max;
    }
    Random random(3);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueCoversZeroToOne) {
    Random random(11);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, TheHeadlessSceneIsSeededFromItsOptions) {
    Platform::HeadlessPlayer a({.Seed = 77});
    Platform::HeadlessPlayer b({.Seed = 77});
    Platform::HeadlessPlayer c({.Seed = 78});
    // The scenes live side by side, and drawing from the first must not move the second's
    // generator.
    const auto draws = Draws(a.Scene().Random(), 50);
    EXPECT_EQ(draws, Draws(b.Scene().Random(), 50));
    EXPECT_NE(draws, Draws(c.Scene().Random(), 50));
}

} // namespace
} // namespace CoreTests
