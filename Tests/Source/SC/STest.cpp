/*
 * Checks the board geometry, the comparisons of positions and rotations, the pools of waits and
 * the tree prices. Geometry and comparisons depend on their arguments alone, while pools and
 * prices are static state that the fixture resets around each test. A pool is filled on its first
 * draw, with the generator that call uses. Prices change through purchases, through a restore and
 * through direct writes to the returned reference, so tests that need the earlier prices copy the
 * table first.
 */
#include "Source/SC/S.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Platform::LogLevel;

// This and the next constant are the single-precision values of pi and 1.15 widened to double. The
// prices are compared exactly, so the more precise double values would fail.
constexpr double Pi32 = 3.1415927410125732;
constexpr double Raise32 = 1.149999976158142;

// Serves both directions; several positions may share one index when positions are turned into
// slots.
struct IndexCase {
    int Index;
    glm::vec3 Position;
};

TEST(SGeometryTest, IndexToPositionPutsRowsOnXAndColumnsOnZ) {
    // The index is 5 * x + z: slot 13 lies at x = 13 / 5 = 2 and z = 13 % 5 = 3.
    const IndexCase cases[] = {
        {0, {0, 0, 0}}, {4, {0, 0, 4}}, {5, {1, 0, 0}}, {13, {2, 0, 3}}, {24, {4, 0, 4}},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(S::IndexToPosition(c.Index), c.Position) << "slot " << c.Index;
    }
}

TEST(SGeometryTest, PositionToIndexRoundsDownAndHoldsOnTheBoard) {
    // x and z are rounded down and held between 0 and 4, while y is ignored: (4.5, 0, -3) gives 4
    // * 5 + 0 = 20. NaN counts as 0. Values such as 1e30 need limiting before the conversion to
    // int, which is undefined out of range.
    const IndexCase cases[] = {
        {13, {2, 0, 3}},         {13, {2.9f, 7.5f, 3.99f}}, {0, {-1, 0, -0.5f}},    {24, {6.2f, 0, 5}},
        {4, {0, 0, 5}},          {20, {4.5f, 0, -3}},       {0, {0.99f, 0, 0.99f}}, {0, {NAN, 0, NAN}},
        {24, {1e30f, 0, 1e30f}}, {0, {-1e30f, 0, -1e30f}},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(S::PositionToIndex(c.Position), c.Index)
            << "(" << c.Position.x << ", " << c.Position.y << ", " << c.Position.z << ")";
    }
}

TEST(SGeometryTest, EverySlotRoundTrips) {
    // Slot positions are whole numbers, right where rounding down changes cells, so a result
    // slightly too small would land in the neighbouring slot.
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(S::PositionToIndex(S::IndexToPosition(i)), i);
    }
}

struct CompareCase {
    glm::vec3 A;
    glm::vec3 B;
    bool Expected;
};

TEST(SCompareTest, ClosePosAllowsOneHundredthInclusive) {
    // The first row differs by exactly the float nearest to 0.01, so a strict less-than against
    // that value would fail it. The third shows that the sign of the difference doesn't matter.
    const CompareCase cases[] = {
        {{0, 0, 0}, {0.01f, 0, 0}, true},       {{0, 0, 0}, {0.011f, 0, 0}, false},
        {{0, 0, 0}, {0, -0.01f, 0}, true},      {{1, 2, 3}, {1, 2, 3.02f}, false},
        {{5, 5, 5}, {5.005f, 4.995f, 5}, true},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(S::ClosePos(c.A, c.B), c.Expected) << c.B.x << " " << c.B.y << " " << c.B.z;
    }
}

TEST(SCompareTest, SamePosAllowsOneMillionthOfTheMagnitude) {
    // The allowance grows with the values: near 1000 it is about 0.001, so 0.0005 passes and 0.002
    // fails. Near 3 it is about 0.000003, so 0.00001 fails, while the next float up, about
    // 0.00000024 away, passes.
    const CompareCase cases[] = {
        {{1, 2, 3}, {1, 2, 3.00001f}, false},
        {{0, 0, 0}, {0, 0, 0}, true},
        {{1, 2, 3}, {1, 2, std::nextafter(3.0f, 4.0f)}, true},
        {{1000, 0, 0}, {1000.0005f, 0, 0}, true},
        {{1000, 0, 0}, {1000.002f, 0, 0}, false},
        // Near zero only a few of the smallest steps count as the same.
        {{0, 0, 0}, {0, 1e-44f, 0}, true},
        {{0, 0, 0}, {0, 1e-30f, 0}, false},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(S::SamePos(c.A, c.B), c.Expected) << c.B.x << " " << c.B.y << " " << c.B.z;
    }
}

TEST(SCompareTest, RotationsCompareAllFourComponents) {
    // The first number is w, so this is no rotation, and the fourth number is z.
    const glm::quat identity{1, 0, 0, 0};
    EXPECT_TRUE(S::SameRot(identity, identity));
    EXPECT_FALSE(S::SameRot(identity, glm::quat{0.9999f, 0, 0, 0}));
    EXPECT_FALSE(S::SameRot(identity, glm::quat{1, 0, 0, 0.001f}));
    // 1 - 0.99f comes out just under 0.01, so w is still within the limit here.
    EXPECT_TRUE(S::CloseRot(identity, glm::quat{0.99f, 0.01f, -0.01f, 0.005f}));
    EXPECT_FALSE(S::CloseRot(identity, glm::quat{1, 0, 0, 0.011f}));
    EXPECT_FALSE(S::CloseRot(identity, glm::quat{0.98f, 0, 0, 0}));
}

class SStateTest : public ::testing::Test {
protected:
    void SetUp() override { S::ResetForTests(); }
    void TearDown() override { S::ResetForTests(); }
};

TEST_F(SStateTest, StartWaitsComeFromOnePoolOfTwentyBetweenThreeQuartersAndOneAndAQuarterSeconds) {
    Platform::Random random(7);
    // Collects addresses, not durations, because the test is about objects being reused. The
    // returned references must therefore stay valid across later calls.
    std::set<const Platform::WaitForSeconds*> seen;
    // With even draws, a given object stays unseen in 400 tries with a chance of 0.95^400, about
    // 1.2e-9, so the full count below doesn't hang on a lucky seed.
    for (int i = 0; i < 400; ++i) {
        const Platform::WaitForSeconds& wait = S::GetRandStartValue(random);
        EXPECT_GE(wait.Seconds(), 0.75f);
        EXPECT_LE(wait.Seconds(), 1.25f);
        seen.insert(&wait);
    }
    // 400 draws from 20 objects: the very same objects come back, and all of them do.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(S::NumRandVals));
}

TEST_F(SStateTest, RepeatWaitsHaveTheirOwnPoolBetweenTwoPointThreeAndTwoPointSevenSeconds) {
    Platform::Random random(11);
    std::set<const Platform::WaitForSeconds*> repeat;
    for (int i = 0; i < 400; ++i) {
        const Platform::WaitForSeconds& wait = S::GetRandRepeatValue(random);
        EXPECT_GE(wait.Seconds(), 2.3f);
        EXPECT_LE(wait.Seconds(), 2.7f);
        repeat.insert(&wait);
    }
    EXPECT_EQ(repeat.size(), static_cast<std::size_t>(S::NumRandVals));
    // This first start draw fills the other pool; its address must not appear among the repeat
    // waits.
    const Platform::WaitForSeconds& start = S::GetRandStartValue(random);
    EXPECT_FALSE(repeat.contains(&start));
}

TEST_F(SStateTest, PoolIsDrawnWithTheGeneratorGivenOnFirstUse) {
    // The pool takes 20 draws, then each call one more: a second generator with the same seed
    // that made the same draws picks the same wait.
    Platform::Random random(3);
    const float first = S::GetRandStartValue(random).Seconds();
    Platform::Random replay(3);
    float durations[S::NumRandVals];
    // The replay has to draw in the same order as the pool: 20 durations first, then the index.
    for (float& duration : durations) {
        duration = replay.Range(0.75f, 1.25f);
    }
    EXPECT_EQ(first, durations[replay.Range(0, S::NumRandVals)]);
    // Equal next values show that both generators have moved on by the same number of draws.
    EXPECT_EQ(random.NextRaw(), replay.NextRaw());
}

TEST_F(SStateTest, WaitsWithoutAGeneratorUseTheActiveScene) {
    Platform::Scene scene;
    scene.MakeActive();
    // No generator is passed below, so the scene has to be active before the call for its
    // generator to be found.
    scene.Random().Seed(5);
    const Platform::WaitForSeconds& wait = S::GetRandRepeatValue();
    EXPECT_GE(wait.Seconds(), 2.3f);
    EXPECT_LE(wait.Seconds(), 2.7f);
}

TEST_F(SStateTest, DefaultPricesStartAtOneHundredAndOneThousandThenGrowByPi) {
    const std::vector<double>& prices = S::PurchasePrices();
    ASSERT_EQ(prices.size(), 50u);
    EXPECT_EQ(prices[0], 100);
    EXPECT_EQ(prices[1], 1000);
    // Level 2 costs about 3141.59. The expected price is multiplied up step by step because
    // std::pow could round differently, and the comparison is exact.
    double expected = 1000;
    for (std::size_t i = 2; i < prices.size(); ++i) {
        expected *= Pi32;
        EXPECT_EQ(prices[i], expected) << "level " << i;
    }
    EXPECT_NEAR(prices[25], 8.5e14, 0.05e14);
}

TEST_F(SStateTest, PricesAreTheTableItself) {
    S::PurchasePrices()[3] = 42;
    EXPECT_EQ(S::PurchasePrices()[3], 42);
    EXPECT_EQ(&S::PurchasePrices(), &S::PurchasePrices());
}

TEST_F(SStateTest, PurchaseReturnsTheOldPriceRaisesOnlyThatLevelAndLogsEachStep) {
    // A copy, since a reference would follow the purchase and compare the table with itself.
    const std::vector<double> before = S::PurchasePrices();
    Platform::LogCapture log;
    EXPECT_EQ(S::PurchaseTree(1), 1000);
    const double once = 1000 * Raise32;
    EXPECT_EQ(S::PurchasePrices()[1], once);
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].Text, "price: 1000");
    EXPECT_EQ(log.Entries()[1].Level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[1].Text, "new price: " + Platform::ToText(once));
    EXPECT_EQ(log.Entries()[2].Level, LogLevel::Warning);
    // The new price is logged twice, first with a label and then bare, after the old one.
    EXPECT_EQ(log.Entries()[2].Text, Platform::ToText(once));

    // Raises compound: 1000 becomes about 1150, and this second purchase takes it to about 1322.5.
    EXPECT_EQ(S::PurchaseTree(1), once);
    EXPECT_EQ(S::PurchasePrices()[1], once * Raise32);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(S::PurchasePrices()[i], before[i]) << "level " << i;
        }
    }
}

TEST_F(SStateTest, PurchaseOfALevelOutsideTheTableIsRefusedWithoutChange) {
    const std::vector<double> before = S::PurchasePrices();
    // Valid levels are 0 to 49; the values just outside each end are tried.
    EXPECT_THROW(S::PurchaseTree(-1), Platform::GameError);
    EXPECT_THROW(S::PurchaseTree(50), Platform::GameError);
    EXPECT_EQ(S::PurchasePrices(), before);
}

TEST_F(SStateTest, RestoredPricesReplaceTheTableAndLaterPurchasesRaiseThem) {
    std::vector<double> saved = S::PurchasePrices();
    // Differs from the default for level 4, about 31006, so the price paid below shows that the
    // restored table is in use.
    saved[4] = 12345;
    S::SetPurchasePrices(saved);
    EXPECT_EQ(S::PurchasePrices(), saved);
    EXPECT_EQ(S::PurchaseTree(4), 12345);
    EXPECT_EQ(S::PurchasePrices()[4], 12345 * Raise32);
}

TEST_F(SStateTest, ShortRestoredPricesAreCompletedFromTheDefaults) {
    const std::vector<double> defaults = S::PurchasePrices();
    S::SetPurchasePrices({1, 2, 3});
    const std::vector<double>& prices = S::PurchasePrices();
    ASSERT_EQ(prices.size(), 50u);
    EXPECT_EQ(prices[0], 1);
    EXPECT_EQ(prices[1], 2);
    EXPECT_EQ(prices[2], 3);
    // Each gap gets the default of its own level: prices[3] is about 9869.6, not the 100 at the
    // start of the defaults.
    for (std::size_t i = 3; i < prices.size(); ++i) {
        EXPECT_EQ(prices[i], defaults[i]) << "level " << i;
    }
    // A level past the restored entries can still be bought.
    EXPECT_EQ(S::PurchaseTree(25), defaults[25]);

    // The purchase above raised level 25, and an empty list brings it back: gaps are filled from
    // the original defaults, not from the current table.
    S::SetPurchasePrices({});
    EXPECT_EQ(S::PurchasePrices(), defaults);
}

TEST_F(SStateTest, LongRestoredPricesKeepFiftyEntries) {
    // Ten entries too many; those from index 50 on are dropped.
    std::vector<double> saved(60, 7.0);
    S::SetPurchasePrices(saved);
    EXPECT_EQ(S::PurchasePrices(), std::vector<double>(50, 7.0));
}

} // namespace
