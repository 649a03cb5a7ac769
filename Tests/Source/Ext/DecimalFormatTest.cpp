/*
 * Checks how a double becomes text with at most the given number of decimals. Zeros at the end and
 * the zero before the separator are dropped, so a value that rounds to zero gives an empty text,
 * without a sign.
 */
#include "Source/Ext/DecimalFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FormatCase {
    double Value;
    int Decimals;
    const char* Expected;
};

TEST(DecimalFormatTest, WritesTheGamesHashPatterns) {
    // Rounding may carry into the whole part: 0.995 becomes 1.00 and is written "1", and 9.999
    // becomes "10".
    const FormatCase cases[] = {
        {0.96, 2, ".96"},
        {2.4, 2, "2.4"},
        {100, 2, "100"},
        {0, 2, ""},
        {0.004, 2, ""},
        {0.005, 2, ".01"},
        // 1.005 and 2.675 lie just below their halves in binary; 15 digits make them halves.
        {1.005, 2, "1.01"},
        {2.675, 2, "2.68"},
        {0.125, 2, ".13"},
        {0.995, 2, "1"},
        {9.999, 2, "10"},
        {123456789012, 2, "123456789012"},
        {1e20, 2, "100000000000000000000"},
        {-1.5, 2, "-1.5"},
        {-0.001, 2, ""},
        {0.123456789, 6, ".123457"},
        {0.1234567891234, 10, ".1234567891"},
        {0.5, 10, ".5"},
        {1, 10, "1"},
        {0.00000000005, 10, ".0000000001"},
        {7.77, 0, "8"},
        // An exact half at the sixteenth digit goes to the even fifteenth, as printf's digits do.
        {1000000000000005, 0, "1000000000000000"},
        {1000000000000015, 0, "1000000000000020"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(DecimalFormat::Format(c.Value, c.Decimals), c.Expected)
            << c.Value << " with " << c.Decimals << " decimals";
    }
}

// The separator appears only with a fraction, so 3 stays "3" whichever one is given.
TEST(DecimalFormatTest, FractionFollowsTheSeparatorGiven) {
    EXPECT_EQ(DecimalFormat::Format(1.25, 2, ","), "1,25");
    EXPECT_EQ(DecimalFormat::Format(0.5, 2, ","), ",5");
    EXPECT_EQ(DecimalFormat::Format(3, 2, ","), "3");
}

// These have no digits to round, so they are written as words and must not reach the digit
// handling.
TEST(DecimalFormatTest, NonFiniteValuesAreNamed) {
    EXPECT_EQ(DecimalFormat::Format(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(DecimalFormat::Format(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
    EXPECT_EQ(DecimalFormat::Format(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
}

} // namespace
