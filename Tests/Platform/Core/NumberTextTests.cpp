#include "Platform/Core/Text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace CoreTests {
namespace {

using Platform::ParseWhole;
using Platform::Sign;
using Platform::ToText;

// The forms that logs, dumps and the save already hold; the text must not drift with the library
// that writes the digits.
TEST(NumberText, DoublesKeepTheGamesForms) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {3600, "3600"},
        {0.96, "0.96"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.67, "123456789012345.67"},
        {1e-4, "0.0001"},
        // The exponent takes over at 1E+15 and below 1E-05, with a sign and at least two digits.
        {1e-5, "0.00001"},
        {9.9e-6, "9.9E-06"},
        {2.0 / 3 * 1e-5, "6.666666666666667E-06"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {1e100, "1E+100"},
        {-1.5e20, "-1.5E+20"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToText(c.Value), c.Text);
    }
}

TEST(NumberText, FloatsTakeTheirOwnShortestDigitsAndWholeNumbersExactly) {
    struct Case {
        float Value;
        const char* Text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-7.25f, "-7.25"},
        {16777216.0f, "16777216"},
        // Whole numbers are written digit for digit, not as their shortest digits padded with zeros.
        {123456792.0f, "123456792"},
        {1e14f, "100000000376832"},
        {1e15f, "1E+15"},
        {1e-5f, "0.00001"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::min(), "1.1754944E-38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToText(c.Value), c.Text);
    }
}

// Any finite value, written and read again, is the same value to the bit.
template <class T, class Bits>
void ExpectRoundTrips(std::mt19937_64& random) {
    for (int i = 0; i < 20000; ++i) {
        const T value = std::bit_cast<T>(static_cast<Bits>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::optional<T> read = ParseWhole<T>(ToText(value), Sign::Minus);
        ASSERT_TRUE(read.has_value()) << ToText(value);
        EXPECT_EQ(std::bit_cast<Bits>(*read), std::bit_cast<Bits>(value)) << ToText(value);
    }
}

TEST(NumberText, EveryFiniteValueReadsBackToItself) {
    std::mt19937_64 random(17);
    ExpectRoundTrips<double, std::uint64_t>(random);
    ExpectRoundTrips<float, std::uint32_t>(random);
}

} // namespace
} // namespace CoreTests
