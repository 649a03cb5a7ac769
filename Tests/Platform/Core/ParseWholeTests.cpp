/*
 * Checks that ParseWhole turns a text into a number only if the entire text is one, with no sign
 * but those the caller allows and a value the target type can hold; anything else gives nullopt.
 * The cases go from int through wider and unsigned types to the upper and lower limits of floating
 * point.
 */
#include "Platform/Core/Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace CoreTests {
namespace {

using Platform::ParseWhole;
using Platform::Sign;

TEST(ParseWhole, ReadsOnlyTheWholeTextWithTheSignsAllowed) {
    struct Case {
        std::string_view Text;
        Sign Signs;
        std::optional<int> Value;
    };
    // The last rows sit on the edges of a 32-bit int. Its minimum is written -2147483647 - 1
    // because 2147483648 on its own is too large for an int.
    const Case cases[] = {
        {"42", Sign::None, 42},
        {"0", Sign::None, 0},
        {"", Sign::None, std::nullopt},
        {"-3", Sign::None, std::nullopt},
        {"+3", Sign::None, std::nullopt},
        {"-3", Sign::Minus, -3},
        {"+3", Sign::Minus, std::nullopt},
        {"+3", Sign::PlusOrMinus, 3},
        {"-3", Sign::PlusOrMinus, -3},
        {"+", Sign::PlusOrMinus, std::nullopt},
        {"+-3", Sign::PlusOrMinus, std::nullopt},
        {"++3", Sign::PlusOrMinus, std::nullopt},
        {" 3", Sign::None, std::nullopt},
        {"3 ", Sign::None, std::nullopt},
        {"3x", Sign::None, std::nullopt},
        {"1.5", Sign::None, std::nullopt},
        {"0x10", Sign::None, std::nullopt},
        {"2147483647", Sign::None, 2147483647},
        {"2147483648", Sign::None, std::nullopt},
        {"-2147483648", Sign::Minus, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWhole<int>(c.Text, c.Signs), c.Value) << '"' << c.Text << '"';
    }
}

TEST(ParseWhole, WideAndUnsignedTypesKeepTheirOwnRange) {
    EXPECT_EQ(ParseWhole<std::int64_t>("3155378975999999999"), 3155378975999999999);
    EXPECT_EQ(ParseWhole<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseWhole<std::size_t>("18446744073709551615"), 18446744073709551615u);
    // A minus that is allowed still must not wrap round to the largest unsigned value.
    EXPECT_EQ(ParseWhole<std::size_t>("-1", Sign::Minus), std::nullopt);
}

TEST(ParseWhole, FloatingPointNumbersAreFinite) {
    EXPECT_EQ(ParseWhole<double>("+3600", Sign::PlusOrMinus), 3600.0);
    EXPECT_EQ(ParseWhole<double>("-60.5", Sign::PlusOrMinus), -60.5);
    EXPECT_EQ(ParseWhole<double>("9e11"), 9e11);
    EXPECT_EQ(ParseWhole<float>("12.25"), 12.25f);
    // As a float, 1e40 is past the maximum of about 3.4e38; the same text is accepted as a double
    // below.
    for (const std::string_view text : {"nan", "inf", "-inf", "1e400", "1e40", "1.5.2", "."}) {
        EXPECT_EQ(ParseWhole<float>(text, Sign::PlusOrMinus), std::nullopt) << text;
    }
    EXPECT_EQ(ParseWhole<double>("1e40"), 1e40);
}

TEST(ParseWhole, ANumberTooSmallForItsTypeIsOutOfRangeNotZero) {
    EXPECT_EQ(ParseWhole<double>("1e-400"), std::nullopt);
    // Doubles end at about 4.94e-324: 2.4e-324 is under half of that and would round to zero,
    // while 4.9e-324 rounds to the smallest double and is accepted.
    EXPECT_EQ(ParseWhole<double>("-2.4e-324", Sign::Minus), std::nullopt);
    EXPECT_EQ(ParseWhole<float>("1e-46"), std::nullopt);
    EXPECT_EQ(ParseWhole<double>("4.9e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ParseWhole<float>("1e-45"), std::numeric_limits<float>::denorm_min());
    // Zero spelt any way is zero, whatever its exponent.
    for (const std::string_view zero : {"0", "0.000", "0e-400", "-0.0e5"}) {
        // Negative zero passes too, as -0.0 == 0.0.
        EXPECT_EQ(ParseWhole<double>(zero, Sign::Minus), 0.0) << zero;
    }
}

} // namespace
} // namespace CoreTests
