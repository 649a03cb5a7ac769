/*
 * Turns a double into short decimal text by working on digit characters rather than on binary
 * fractions. Format sends finite values through ToSignificantDigits, RoundTo and IsZero in that
 * order, then writes sign, integer digits and fraction. The helpers share one Digits value, whose
 * PointPos says how many digits stand before the decimal point and moves when rounding carries.
 */
#include "Source/Ext/DecimalFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {

constexpr int SignificantDigits = 15;

// A positive decimal 0.d1d2d3... x 10^PointPos, as digit characters.
struct Digits {
    char Text[SignificantDigits + 1];
    int Count;
    int PointPos;
};

// For 1234.5 the text is "1.23450000000000e+03", giving the digits 123450000000000 and PointPos 4.
Digits ToSignificantDigits(double magnitude) {
    char buffer[40];
    // fmt rounds the exact binary value, halves to even, as printf's "%.14e" does.
    const auto result = fmt::format_to_n(buffer, sizeof buffer, "{:.{}e}", magnitude, SignificantDigits - 1);
    // "d.dddddddddddddde+XX"
    Digits digits{};
    const char* cursor = buffer;
    digits.Text[digits.Count++] = *cursor++;
    if (*cursor == '.') {
        ++cursor;
    }
    while (cursor < result.out && *cursor != 'e') {
        digits.Text[digits.Count++] = *cursor++;
    }
    int exponent = 0;
    // The cursor stands on 'e'. The sign after it is skipped because from_chars rejects a '+'.
    std::from_chars(cursor + 2, result.out, exponent);
    exponent = cursor[1] == '-' ? -exponent : exponent;
    digits.PointPos = exponent + 1;
    return digits;
}

// Keeps `keep` digits (counted from the first), rounding halves up on the digits themselves.
void RoundTo(Digits& digits, int keep) {
    if (keep >= digits.Count) {
        return;
    }
    // The value is below a tenth of the last decimal place, so it cannot round up: 0.001 to one
    // decimal has keep -1.
    if (keep < 0) {
        digits.Count = 0;
        return;
    }
    // With keep 0 the first digit still decides: 0.006 to two decimals becomes 0.01 through the
    // carry below.
    const bool roundUp = digits.Text[keep] >= '5';
    digits.Count = keep;
    if (!roundUp) {
        return;
    }
    int i = digits.Count - 1;
    while (i >= 0 && digits.Text[i] == '9') {
        digits.Text[i] = '0';
        --i;
    }
    if (i >= 0) {
        ++digits.Text[i];
        return;
    }
    // Every kept digit was a nine (or none was kept): the carry makes a new leading one.
    std::copy_backward(digits.Text, digits.Text + digits.Count, digits.Text + digits.Count + 1);
    // 9.996 to two decimals keeps 999, which turns into 1000 with PointPos 2, hence "10".
    digits.Text[0] = '1';
    ++digits.Count;
    ++digits.PointPos;
}

char DigitAt(const Digits& digits, int position) {
    return position >= 0 && position < digits.Count ? digits.Text[position] : '0';
}

bool IsZero(const Digits& digits) {
    return std::all_of(digits.Text, digits.Text + digits.Count, [](char c) { return c == '0'; });
}

} // namespace

std::string DecimalFormat::Format(double value, int maxDecimals, std::string_view separator) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const int decimals = std::clamp(maxDecimals, 0, MaxDecimals);
    Digits digits = ToSignificantDigits(std::fabs(value));
    // 1.005 to two decimals keeps three digits of 100500000000000 and gives "1.01", although the
    // double lies slightly below 1.005.
    RoundTo(digits, digits.PointPos + decimals);
    // Tested before the sign is written, so -0.001 to two decimals gives "" and not "-".
    if (IsZero(digits)) {
        return "";
    }
    std::string text;
    if (value < 0) {
        text += '-';
    }
    for (int position = 0; position < digits.PointPos; ++position) {
        text += DigitAt(digits, position);
    }
    int fractionLength = decimals;
    while (fractionLength > 0 && DigitAt(digits, digits.PointPos + fractionLength - 1) == '0') {
        --fractionLength;
    }
    if (fractionLength > 0) {
        text += separator;
        for (int i = 0; i < fractionLength; ++i) {
            text += DigitAt(digits, digits.PointPos + i);
        }
    }
    return text;
}
