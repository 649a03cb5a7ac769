#pragma once

#include <string>
#include <string_view>

// Numbers in the game's "#.##" style: the value reduced to 15 significant digits, then rounded to
// at most `maxDecimals` decimals with halves away from zero; integer digits without leading zeros
// or grouping (none at all when the integer part is 0); the fraction after `separator`, trailing
// zeros dropped, left out when it rounds to zero. A value that rounds to zero gives "".
class DecimalFormat {
public:
    DecimalFormat() = delete;

    static constexpr int MaxDecimals = 20;

    // `maxDecimals` is held to 0..MaxDecimals. Infinities and NaN give "Infinity", "-Infinity", "NaN".
    static std::string Format(double value, int maxDecimals, std::string_view separator = ".");
};
