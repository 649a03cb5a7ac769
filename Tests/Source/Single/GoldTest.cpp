/*
 * Checks how amounts of gold are written as short texts, what tree levels and a whole board
 * produce, and how the total changes. GoldToStr reduces an amount by thousands, adds a character
 * from SuffixStr and takes the decimal mark from its argument or from the active scene's device.
 * The production table and the total are static, so the fixture resets them around each test.
 * Asking for a level above the table extends it for later calls, and the sizes expected here count
 * on that reset.
 */
#include "Source/Single/Gold.h"

#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/Device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Platform::LogLevel;

class GoldTest : public ::testing::Test {
protected:
    void SetUp() override { Gold::ResetForTests(); }
    void TearDown() override { Gold::ResetForTests(); }
};

// One amount with its text for both decimal marks; the two are equal where no fraction is written.
struct TextCase {
    double Amount;
    const char* Point;
    const char* Comma;
};

TEST_F(GoldTest, GoldToStrWritesEachAmountAsThePlayerSeesIt) {
    // The amount is reduced by thousands and rounded to two decimals, without trailing zeros or a
    // leading zero: 12345678 is 12.345678 million, so 12.35M. The letter is chosen before
    // rounding, so 999999 gives 1000K and not 1M. Negative amounts and NaN give 0, and from 1e63
    // on the text is "!!!".
    const TextCase cases[] = {
        {0, "0", "0"},
        {-5, "0", "0"},
        {-1e70, "0", "0"},
        {0.96, ".96", ",96"},
        {2.4, "2.4", "2,4"},
        {100, "100", "100"},
        {999, "999", "999"},
        {999.994, "999.99", "999,99"},
        // Rounds up to 1000 below the first magnitude: written out, without a letter.
        {999.995, "1000", "1000"},
        {1000, "1K", "1K"},
        {1234, "1.23K", "1,23K"},
        {1235, "1.24K", "1,24K"},
        {999999, "1000K", "1000K"},
        {1e6, "1M", "1M"},
        {1.5e6, "1.5M", "1,5M"},
        {12345678, "12.35M", "12,35M"},
        {123456789, "123.46M", "123,46M"},
        {1e9, "1B", "1B"},
        {2.5e15, "2.5q", "2,5q"},
        {1.5e48, "1.5#", "1,5#"},
        {1.5e54, "1.5%", "1,5%"},
        {9.99e62, "999&", "999&"},
        {1e63, "!!!", "!!!"},
        {1e300, "!!!", "!!!"},
        {std::numeric_limits<double>::infinity(), "!!!", "!!!"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
        // Positive but rounds to nothing: no integer digits and no fraction.
        {0.004, "", ""},
        {0.00001, "", ""},
        {0.005, ".01", ",01"},
        // Just below the half in binary, a half after the reduction to 15 digits: rounds away from zero.
        {1.005, "1.01", "1,01"},
        {2.675, "2.68", "2,68"},
        {0.125, ".13", ",13"},
        {1.995, "2", "2"},
        {10.1, "10.1", "10,1"},
        {1005, "1.01K", "1,01K"},
        // A level-1 tree after one purchase.
        {1000 * 1.149999976158142, "1.15K", "1,15K"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Gold::GoldToStr(c.Amount, "."), c.Point) << c.Amount;
        EXPECT_EQ(Gold::GoldToStr(c.Amount, ","), c.Comma) << c.Amount;
    }
}

TEST_F(GoldTest, EveryMagnitudeHasItsCharacter) {
    // k is the index into SuffixStr: 2 stands for 10^3 and K, 21 for 10^60 and &. Indexes 0 and 1
    // hold dots, as amounts below 1000 carry no letter.
    for (int k = 2; k <= 21; ++k) {
        const int p = 3 * (k - 1);
        // Powers above 10^22 have no exact double, yet the text must still come out as a round 1.
        const double power = std::pow(10.0, p);
        const std::string suffix(1, Gold::SuffixStr[static_cast<std::size_t>(k)]);
        EXPECT_EQ(Gold::GoldToStr(power, "."), "1" + suffix) << "10^" << p;
        EXPECT_EQ(Gold::GoldToStr(1.5 * power, "."), "1.5" + suffix) << "1.5 x 10^" << p;
        EXPECT_EQ(Gold::GoldToStr(999 * power, "."), "999" + suffix) << "999 x 10^" << p;
    }
    EXPECT_EQ(Gold::SuffixStr, "..KMBTqQsSONdUD!@#$%^&");
}

TEST_F(GoldTest, GoldToStrFollowsTheDecimalSeparatorOfTheActiveScenesDevice) {
    // A scene left active by another test would decide the decimal mark in the next check.
    EXPECT_EQ(Platform::Scene::Active(), nullptr);
    EXPECT_EQ(Gold::GoldToStr(1234), "1.23K") << "without a scene";

    Platform::Scene scene;
    scene.MakeActive();
    EXPECT_EQ(Gold::GoldToStr(0.96), ".96") << "a scene without a device";

    struct LocaleCase {
        const char* Name;
        const char* Expected;
    };
    const LocaleCase locales[] = {
        {"de_DE.UTF-8", "1,23K"},
        {"tr_TR.UTF-8", "1,23K"},
        {"en_US.UTF-8", "1.23K"},
        {"en_GB.UTF-8", "1.23K"},
    };
    for (const LocaleCase& locale : locales) {
        Platform::DeviceSources sources;
        // A fixed variable keeps the result independent of the locale of the machine that runs the
        // test.
        sources.Variables = Platform::Environment::Fixed({{"LANG", locale.Name}});
        Platform::Device device(sources);
        scene.SetServices({.Device = &device});
        EXPECT_EQ(Gold::GoldToStr(1234), locale.Expected) << locale.Name;
        // The device is destroyed at the end of this pass while the scene lives on, so the scene
        // must let go of its pointer first.
        scene.SetServices({});
    }
}

TEST_F(GoldTest, ProductionTableStartsWithSeventeenLevels) {
    const double table[] = {1.2,  4,    12,    30,    64,    130,   270,    550,   1120,
                            2400, 5000, 10200, 20500, 41500, 84000, 170000, 360000};
    ASSERT_EQ(Gold::LevelToGoldProduction().size(), 17u);
    for (int level = 0; level <= 16; ++level) {
        EXPECT_EQ(Gold::LevelToGoldProduction().at(level), table[level]) << "level " << level;
        // The table value is doubled by the multiplier and covers 2.5 seconds: level 0 gives 1.2 *
        // 2 = 2.4 per 2500 ms, and 2.4 / 2.5 = 0.96 per second.
        EXPECT_EQ(Gold::GetGoldProdPer2500Milisec(level), table[level] * 2) << "level " << level;
        EXPECT_EQ(Gold::GetGoldProdPerSec(level), table[level] * 2 / 2.5) << "level " << level;
    }
    EXPECT_EQ(Gold::GoldMultiplier(), 2);
    EXPECT_DOUBLE_EQ(Gold::GetGoldProdPerSec(0), 0.96);
    EXPECT_EQ(Gold::LevelToGoldProduction().size(), 17u) << "asking for known levels adds none";
}

// Each level above the table grows from the one below as (p + p) + p * 0.0567.
std::vector<double> GrownProduction() {
    // Index 0 is level 16, the last one in the table, so level n sits at n - 16.
    std::vector<double> values{360000};
    for (int level = 17; level <= 25; ++level) {
        const double p = values.back();
        // Level 17 is 720000 + 20412 = 740412. The sum keeps this form because results are
        // compared exactly, and p * 2.0567 could round differently.
        values.push_back((p + p) + p * 0.0567);
    }
    return values;
}

TEST_F(GoldTest, LevelsAboveTheTableAreAddedOnDemandInAnyOrder) {
    const std::vector<double> grown = GrownProduction();
    // Level 19 first, with 17 and 18 never asked for: they are filled in on the way.
    EXPECT_EQ(Gold::GetGoldProdPerSec(19), grown[3] * 2 / 2.5);
    EXPECT_NEAR(Gold::GetGoldProdPerSec(19), std::pow(2.0567, 3) * 360000 * 2 / 2.5, 1e-6);
    // Levels 0 to 19 make 20 entries.
    ASSERT_EQ(Gold::LevelToGoldProduction().size(), 20u);
    EXPECT_EQ(Gold::LevelToGoldProduction().at(17), grown[1]);
    EXPECT_EQ(Gold::LevelToGoldProduction().at(18), grown[2]);

    // Level 25 comes first and fills the table up to itself; the others then read entries that
    // exist, so the size ends at 26.
    for (const int level : {25, 17, 21, 18, 24}) {
        EXPECT_EQ(Gold::GetGoldProdPer2500Milisec(level), grown[static_cast<std::size_t>(level - 16)] * 2)
            << "level " << level;
    }
    EXPECT_EQ(Gold::LevelToGoldProduction().size(), 26u);
    // Compared as a ratio, so the tolerance is relative to a value of hundreds of millions.
    EXPECT_NEAR(Gold::LevelToGoldProduction().at(25) / (360000 * std::pow(2.0567, 9)), 1.0, 1e-12);
}

TEST_F(GoldTest, NegativeLevelProducesNothingAndAddsNothing) {
    EXPECT_EQ(Gold::GetGoldProdPer2500Milisec(-1), 0);
    // The size shows that a negative level is answered without storing an entry for it.
    EXPECT_EQ(Gold::LevelToGoldProduction().size(), 17u);
}

TEST_F(GoldTest, BoardProductionSkipsEmptySlots) {
    // -1 marks an empty slot. Level 0 is a real tree, so a slot can't be tested for emptiness by
    // comparing with zero.
    std::vector<int> board(25, -1);
    EXPECT_EQ(Gold::GetAllGoldProdPerSec(board), 0);
    EXPECT_EQ(Gold::GoldToStr(Gold::GetAllGoldProdPerSec(board), "."), "0");

    board[12] = 0;
    EXPECT_DOUBLE_EQ(Gold::GetAllGoldProdPerSec(board), 0.96);
    EXPECT_EQ(Gold::GoldToStr(Gold::GetAllGoldProdPerSec(board), "."), ".96");

    board[0] = 16;
    // This level is above the table, so summing the board extends it on the way.
    board[24] = 19;
    double expected = 0;
    for (const int level : {16, 0, 19}) {
        expected += Gold::GetGoldProdPerSec(level);
    }
    EXPECT_DOUBLE_EQ(Gold::GetAllGoldProdPerSec(board), expected);
}

TEST_F(GoldTest, TotalChangesOnlyThroughSetAddAndRemove) {
    Platform::Scene scene;
    // The methods that change the total need a component, but the total belongs to the class and
    // is read without one.
    Gold& gold = scene.CreateObject("Gold").AddComponent<Gold>();
    EXPECT_EQ(Gold::TotalGold(), 0);
    gold.SetGold(500);
    gold.AddGold(0.96);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), 500.96);

    // Started after SetGold and AddGold, so the entries counted below come from removals alone.
    Platform::LogCapture log;
    gold.RemoveGold(250);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), 250.96);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The error level doesn't mean a refusal: the gold has been taken.
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].Text, "Removing gold: 250");

    // More than the total is still taken, leaving -749.54, so a caller that must not overspend has
    // to compare first. GoldToStr shows the negative total as 0.
    gold.RemoveGold(1000.5);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), 250.96 - 1000.5) << "the total may go below zero";
    EXPECT_EQ(log.Entries()[1].Text, "Removing gold: 1000.5");
    EXPECT_EQ(Gold::GoldToStr(Gold::TotalGold(), "."), "0");
}

} // namespace
