/*
 * Checks that Shuffle reorders lists, arrays, spans and vectors of bool in place without losing
 * elements, and that it takes a fixed count of numbers from the shared generator. The generator is
 * compared by its whole state or set back to a known seed, so that two shuffles can be made to
 * draw the same numbers.
 */
#include "Source/Ext/RandomExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Rand is shared by all callers, so it is seeded again before each test; otherwise results would
// depend on which tests ran earlier.
class RandomExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { RandomExtensions::Rand.seed(std::mt19937::default_seed); }
};

TEST_F(RandomExtensionsTest, EmptyAndSingleElementListsStayAndDrawNothing) {
    // A copy of the whole engine state; a single number drawn would make the comparison at the end
    // fail.
    const std::mt19937 before = RandomExtensions::Rand;
    std::vector<int> empty;
    RandomExtensions::Shuffle(empty);
    std::array<std::string, 1> one{"tree"};
    RandomExtensions::Shuffle(one);
    std::vector<int> single{7};
    RandomExtensions::Shuffle(single);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one[0], "tree");
    EXPECT_EQ(single, std::vector<int>{7});
    EXPECT_EQ(RandomExtensions::Rand, before);
}

TEST_F(RandomExtensionsTest, ShuffleKeepsTheElementsAndDrawsOneNumberPerStep) {
    for (const std::size_t length : {2u, 3u, 10u, 25u}) {
        std::vector<int> list(length);
        std::iota(list.begin(), list.end(), 0);
        list.push_back(3); // a repeated element
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::mt19937 expectedState = RandomExtensions::Rand;
        RandomExtensions::Shuffle(list);
        // A list of n elements takes n - 1 steps, as the last one left has nowhere to go. The list
        // is one longer than the loop's length: for 25 it has 26 elements and 25 numbers are
        // skipped.
        expectedState.discard(list.size() - 1);
        EXPECT_EQ(RandomExtensions::Rand, expectedState) << "length " << list.size();
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, sorted);
    }
}

TEST_F(RandomExtensionsTest, ArrayAndSpanOverloadsShuffleInPlaceLikeTheList) {
    std::array<int, 8> array{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> list(array.begin(), array.end());
    RandomExtensions::Shuffle(array);
    // Back to the seed the array was shuffled with, so that equal draws must give equal orders.
    RandomExtensions::Rand.seed(std::mt19937::default_seed);
    RandomExtensions::Shuffle(list);
    EXPECT_TRUE(std::equal(array.begin(), array.end(), list.begin()));

    int raw[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    RandomExtensions::Rand.seed(std::mt19937::default_seed);
    RandomExtensions::Shuffle(std::span<int>(raw));
    EXPECT_TRUE(std::equal(std::begin(raw), std::end(raw), list.begin()));
}

TEST_F(RandomExtensionsTest, EveryOrderOfThreeComesUp) {
    // Fisher-Yates from the end reaches each of the 3! orders; over many shuffles each appears
    // about a sixth of the time.
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list{0, 1, 2};
        RandomExtensions::Shuffle(list);
        ++counts[list];
    }
    // The map holds only orders that came up, so a missing one shows here and not in the loop
    // below.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // The margin of 150 is about five standard deviations, roughly 29 each, for 6000 tries at
        // one in six.
        EXPECT_NEAR(count, 1000, 150);
    }
}

// Elements of a vector of bool are reached through proxy objects, not real references, so a swap
// that needs bool& would not compile for it.
TEST_F(RandomExtensionsTest, ShufflesVectorsOfBool) {
    std::vector<bool> flags{true, false, false, true, true};
    RandomExtensions::Shuffle(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 3);
}

} // namespace
