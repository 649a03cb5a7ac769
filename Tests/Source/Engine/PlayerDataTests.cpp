/*
 * Pins down the saved form of a record: what ToJson writes, what is accepted on reading, and how
 * bad values are handled. The usual path is to take SmallRecord, spoil a member, write it and read
 * it back. FromJson refuses a bad slot or time, while FromJsonRepairing mends those two and
 * reports them in Repairs. Time is kept as text, written by TicksText and read by ParseTicks, and
 * the two must agree or a saved record could not be loaded. Amounts that are not finite are
 * handled twice, in ToJson and by ReplaceAmountsThatCheat in memory.
 */
#include "Source/Engine/PlayerData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

// A valid record that tests may change freely, as each call builds a new one. The filled slots are
// the first and the last, and 25 is the highest level, so a board read one entry short or a limit
// set too low shows up. The last price has enough digits to reveal rounding.
PlayerData SmallRecord() {
    PlayerData pd;
    pd.TreeData.assign(25, -1);
    pd.TreeData[0] = 3;
    pd.TreeData[24] = 25;
    pd.TotalGold = 500;
    pd.Time = "639159120000000000";
    pd.PurchasePrices = {100, 1000, 3141.5927410125732};
    return pd;
}

} // namespace

// Compared as exact text, so order and number form both count: amounts carry a fraction even when
// whole (500.0), levels do not, and the time is a quoted string.
TEST(PlayerDataTest, JsonIsOneObjectWithTheFourMembersInOrder) {
    EXPECT_EQ(
        SmallRecord().ToJson(),
        R"({"TreeData":[3,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,25],)"
        R"("TotalGold":500.0,"Time":"639159120000000000","PurchasePrices":[100.0,1000.0,3141.5927410125732]})");
}

TEST(PlayerDataTest, DoublesReadBackUnchanged) {
    // Values that lose something when written with too few digits, such as 0.1 + 0.2, which needs
    // 17, and the ends of the range: DBL_MAX, DBL_MIN and 5e-324, the smallest double above 0. The
    // comparison is exact, without a tolerance.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, 1e300, DBL_MAX, DBL_MIN, 5e-324, -1234.5678e-9,
                               8.5e14 * 3.1415927410125732}) {
        PlayerData pd = SmallRecord();
        pd.TotalGold = value;
        pd.PurchasePrices = {value, -value};
        const Platform::JsonResult<PlayerData> back = PlayerData::FromJson(pd.ToJson());
        ASSERT_TRUE(back) << value << ": " << back.Error();
        EXPECT_EQ(back.Value().TotalGold, value);
        EXPECT_EQ(back.Value().PurchasePrices, pd.PurchasePrices);
        EXPECT_EQ(back.Value().TreeData, pd.TreeData);
        EXPECT_EQ(back.Value().Time, pd.Time);
    }
}

TEST(PlayerDataTest, AmountsBeyondTheLargestDoubleAreSavedAsTheLargest) {
    // JSON has no infinity: written as such the record could never be read again.
    const double inf = std::numeric_limits<double>::infinity();
    PlayerData pd = SmallRecord();
    pd.TotalGold = inf;
    // Infinities keep their sign and become the largest double on that side. NaN has no side and
    // becomes 0.
    pd.PurchasePrices = {inf, -inf, std::numeric_limits<double>::quiet_NaN()};
    const Platform::JsonResult<PlayerData> back = PlayerData::FromJson(pd.ToJson());
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value().TotalGold, DBL_MAX);
    EXPECT_EQ(back.Value().PurchasePrices, (std::vector<double>{DBL_MAX, -DBL_MAX, 0}));
}

TEST(PlayerDataTest, MembersOfLaterVersionsAreIgnored) {
    std::string text = SmallRecord().ToJson();
    // Position 1 is just behind the opening brace, and the comma at the end joins the new member
    // to TreeData, so the text stays valid JSON.
    text.insert(1, R"("Version":2,)");
    const Platform::JsonResult<PlayerData> pd = PlayerData::FromJson(text);
    ASSERT_TRUE(pd) << pd.Error();
    EXPECT_EQ(pd.Value().TreeData, SmallRecord().TreeData);
}

TEST(PlayerDataTest, ErrorSaysWhatIsWrong) {
    struct Case {
        std::string Text;
        std::string Says;
    };
    PlayerData shortBoard = SmallRecord();
    shortBoard.TreeData.pop_back();
    PlayerData badTime = SmallRecord();
    badTime.Time = "12:00";
    // From the outside in: broken syntax, an object without its members, a board of the wrong
    // length, and a time that is not a number of ticks.
    for (const Case& c :
         {Case{"{", "not valid JSON"}, Case{"{}", "missing member TreeData"},
          Case{shortBoard.ToJson(), "TreeData: 24 entries"}, Case{badTime.ToJson(), "Time: \"12:00\""}}) {
        const Platform::JsonResult<PlayerData> pd = PlayerData::FromJson(c.Text);
        EXPECT_FALSE(pd) << c.Text;
        EXPECT_THAT(pd.Error(), HasSubstr(c.Says));
    }
}

TEST(PlayerDataTest, TicksAreUnsignedDecimalDigitsOfADateTime) {
    struct Case {
        const char* Text;
        std::optional<std::int64_t> Ticks;
    };
    // MaxTicks itself is read and the next number is not. 9223372036854775808 is one more than a
    // 64-bit integer holds, so it tests overflow and not just the limit. The rest are forms that a
    // looser number parser would take: signs, spaces, exponents, hex and a decimal point.
    for (const Case& c :
         {Case{"0", 0}, Case{"639159120000000000", 639159120000000000},
          Case{"3155378975999999999", PlayerData::MaxTicks}, Case{"3155378976000000000", {}},
          Case{"9223372036854775808", {}}, Case{"-1", {}}, Case{"+1", {}}, Case{"", {}}, Case{"1 ", {}},
          Case{" 1", {}}, Case{"1e9", {}}, Case{"0x10", {}}, Case{"12.0", {}}}) {
        EXPECT_EQ(PlayerData::ParseTicks(c.Text), c.Ticks) << '"' << c.Text << '"';
    }
}

// TicksText limits its input to 0..MaxTicks: -1 is saved as 0, and MaxTicks + 1 as MaxTicks.
// Without that, an odd clock would write a time that FromJson refuses, and the whole record would
// be lost with it.
TEST(PlayerDataTest, TimeOfAClockBeyondTheLastTickIsTheLastTick) {
    struct Case {
        std::int64_t Ticks;
        std::int64_t Saved;
    };
    for (const Case& c : {Case{0, 0}, Case{639159120000000000, 639159120000000000},
                          Case{PlayerData::MaxTicks, PlayerData::MaxTicks},
                          Case{PlayerData::MaxTicks + 1, PlayerData::MaxTicks},
                          Case{std::numeric_limits<std::int64_t>::max(), PlayerData::MaxTicks}, Case{-1, 0},
                          Case{std::numeric_limits<std::int64_t>::min(), 0}}) {
        const std::string text = PlayerData::TicksText(c.Ticks);
        EXPECT_EQ(PlayerData::ParseTicks(text), c.Saved) << c.Ticks;
        PlayerData pd = SmallRecord();
        pd.Time = text;
        EXPECT_TRUE(PlayerData::FromJson(pd.ToJson())) << c.Ticks;
    }
}

TEST(PlayerDataTest, ReadingThatRepairsEmptiesBadSlotsAndABadTimeAndIsStrictAboutEverythingElse) {
    PlayerData pd = SmallRecord();
    // Slots 3 and 4 are empty in SmallRecord, so after the repair the board must equal it exactly.
    // 26 and -2 lie one step outside -1..25.
    pd.TreeData[3] = 26;
    pd.TreeData[4] = -2;
    PlayerData::Repairs repairs;
    Platform::JsonResult<PlayerData> read = PlayerData::FromJsonRepairing(pd.ToJson(), repairs);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value().TreeData, SmallRecord().TreeData);
    EXPECT_EQ(read.Value().TotalGold, 500);
    EXPECT_EQ(read.Value().Time, SmallRecord().Time);
    EXPECT_EQ(read.Value().PurchasePrices, SmallRecord().PurchasePrices);
    EXPECT_EQ(repairs.EmptiedSlots, (std::vector<std::string>{"slot 3: 26 is not a level of -1..25",
                                                              "slot 4: -2 is not a level of -1..25"}));
    EXPECT_FALSE(repairs.BadTime);
    // The strict reading refuses the same text, naming the first bad slot.
    EXPECT_THAT(PlayerData::FromJson(pd.ToJson()).Error(),
                HasSubstr("member TreeData: element 3: 26 is not a level of -1..25"));

    // A bad time beside a bad slot: both put right, the rest kept.
    pd.Time = "soon";
    // Cleared so that the reports checked next can come from this reading alone.
    repairs = {};
    read = PlayerData::FromJsonRepairing(pd.ToJson(), repairs);
    ASSERT_TRUE(read) << read.Error();
    // The bad time becomes empty text, which ParseTicks does not accept either, so whoever uses a
    // repaired record must expect a time without ticks. The old text survives only in the report.
    EXPECT_EQ(read.Value().Time, "");
    EXPECT_EQ(repairs.BadTime, "time \"soon\" is not a tick count");
    EXPECT_EQ(repairs.EmptiedSlots.size(), 2u);
    EXPECT_EQ(read.Value().TotalGold, 500);

    repairs = {};
    // An amount of the wrong type is not repaired and refuses the record. The error names
    // TotalGold even though the board is empty and Time is missing.
    EXPECT_THAT(
        PlayerData::FromJsonRepairing(R"({"TreeData":[],"TotalGold":"x","PurchasePrices":[]})", repairs)
            .Error(),
        HasSubstr("member TotalGold: expected a number"));
    repairs = {};
    EXPECT_TRUE(PlayerData::FromJsonRepairing(SmallRecord().ToJson(), repairs));
    EXPECT_TRUE(repairs.EmptiedSlots.empty());
    EXPECT_FALSE(repairs.BadTime);
}

// JSON carries no NaN or infinity, but a record made in memory (or by another reader) may.
TEST(PlayerDataTest, AmountsThatAreNotFiniteArePutBackAndSoundOnesStand) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Used by position: a bad price at index 2 becomes 3000, whatever stands before it.
    const std::vector<double> defaults{100, 1000, 3000, 9000, 27000};
    struct Case {
        double Gold;
        std::vector<double> Prices;
        double GoldAfter;
        std::vector<double> PricesAfter;
        // One line for each amount replaced, the gold included.
        std::size_t Lines;
    };
    // In the first case the gold and the prices at 0, 2 and 3 are replaced, which makes 4 lines,
    // while 5 and 1e-300 stand. An empty price list is not filled up. Infinite gold becomes 0
    // here, not the largest double as in ToJson.
    const std::vector<Case> cases{
        {nan, {nan, 5, inf, -inf, 1e-300}, 0, {100, 5, 3000, 9000, 1e-300}, 4},
        {inf, {}, 0, {}, 1},
        {-inf, {DBL_MAX}, 0, {DBL_MAX}, 1},
        {DBL_MAX, {DBL_MIN, 7}, DBL_MAX, {DBL_MIN, 7}, 0},
        {0, {1, 2, 3, 4, 5}, 0, {1, 2, 3, 4, 5}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PlayerData pd = SmallRecord();
        pd.TotalGold = cases[i].Gold;
        pd.PurchasePrices = cases[i].Prices;
        const std::vector<std::string> lines = pd.ReplaceAmountsThatCheat(defaults);
        EXPECT_EQ(pd.TotalGold, cases[i].GoldAfter) << "case " << i;
        EXPECT_EQ(pd.PurchasePrices, cases[i].PricesAfter) << "case " << i;
        EXPECT_EQ(lines.size(), cases[i].Lines) << "case " << i;
        EXPECT_EQ(pd.TreeData, SmallRecord().TreeData) << "case " << i;
    }
}
