#include "Platform/Core/Text.h"

#include <charconv>
#include <cmath>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <type_traits>

namespace Platform {

namespace {

// A positive decimal 0.d1d2...dn x 10^PointPos, without leading or trailing zeros (none at all for 0).
struct DecimalDigits {
    std::string Digits;
    int PointPos = 0;
};

// The shortest digits that read back to `magnitude` (finite, not negative), taken from fmt's
// default form, which is either "123.45", "0.0012" or "1.2345e+20".
template <class T>
DecimalDigits ShortestDigits(T magnitude) {
    const std::string text = fmt::format("{}", magnitude);
    DecimalDigits decimal;
    int exponent = 0;
    bool pointSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            pointSeen = true;
        } else if (c == 'e') {
            std::from_chars(text.data() + i + 2, text.data() + text.size(), exponent);
            exponent = text[i + 1] == '-' ? -exponent : exponent;
            break;
        } else if (c == '0' && decimal.Digits.empty()) {
            decimal.PointPos -= pointSeen ? 1 : 0;
        } else {
            decimal.Digits += c;
            decimal.PointPos += pointSeen ? 0 : 1;
        }
    }
    while (!decimal.Digits.empty() && decimal.Digits.back() == '0') {
        decimal.Digits.pop_back();
    }
    decimal.PointPos += exponent;
    return decimal;
}

// "1.5E+20", "2E-06": the exponent has a sign and at least two digits.
std::string Scientific(const DecimalDigits& decimal) {
    std::string text(1, decimal.Digits.front());
    if (decimal.Digits.size() > 1) {
        text += '.';
        text.append(decimal.Digits, 1);
    }
    const int exponent = decimal.PointPos - 1;
    text += exponent < 0 ? "E-" : "E+";
    text += fmt::format("{:02}", std::abs(exponent));
    return text;
}

// A value that is not whole: "123.45", "0.0012".
std::string Fixed(const DecimalDigits& decimal) {
    if (decimal.PointPos <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-decimal.PointPos), '0') + decimal.Digits;
    }
    const auto point = static_cast<std::size_t>(decimal.PointPos);
    return decimal.Digits.substr(0, point) + '.' + decimal.Digits.substr(point);
}

// Default text form of a floating-point value: the shortest round-trip digits, written without an
// exponent while the value is of an everyday size, and as "1.5E+20" beyond that. A whole number of
// everyday size is written exactly, digit for digit (a float of 123456792 as that, not 123456790).
template <class T>
std::string FloatToText(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const T magnitude = std::fabs(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    const bool scientific = magnitude != 0 && (magnitude >= T(1e15) || magnitude < T(1e-5));
    if (scientific) {
        return sign + Scientific(ShortestDigits(magnitude));
    }
    if (magnitude == std::trunc(magnitude)) {
        return sign + std::to_string(static_cast<std::int64_t>(magnitude));
    }
    return sign + Fixed(ShortestDigits(magnitude));
}

// Whether the digits before any exponent are all zeros.
bool SpellsZero(std::string_view text) {
    return text.substr(0, text.find_first_of("eE")).find_first_of("123456789") == std::string_view::npos;
}

// std::from_chars, but floating-point numbers go through fast_float (libc++ 13 reads integers only).
// A number too small for the type is out of range, as std::from_chars has it, not zero.
template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
        if (result.ec == std::errc() && value == 0 &&
            !SpellsZero(std::string_view(first, static_cast<std::size_t>(result.ptr - first)))) {
            return {result.ptr, std::errc::result_out_of_range};
        }
        return {result.ptr, result.ec};
    } else {
        return std::from_chars(first, last, value);
    }
}

} // namespace

std::string ToText(double value) {
    return FloatToText(value);
}

std::string ToText(float value) {
    return FloatToText(value);
}

std::string ToText(std::int64_t value) {
    return std::to_string(value);
}

template <class T>
std::optional<T> ParseWhole(std::string_view text, Sign sign) {
    if (sign == Sign::PlusOrMinus && text.starts_with('+')) {
        text.remove_prefix(1);
        sign = Sign::None;
    }
    if (text.empty() || text.front() == '+' || (sign == Sign::None && text.front() == '-')) {
        return std::nullopt;
    }
    T value{};
    const auto [end, error] = ReadNumber(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The template body is visible only here, so another type needs its own line to link.
template std::optional<int> ParseWhole<int>(std::string_view, Sign);
template std::optional<long> ParseWhole<long>(std::string_view, Sign);
template std::optional<long long> ParseWhole<long long>(std::string_view, Sign);
template std::optional<unsigned long> ParseWhole<unsigned long>(std::string_view, Sign);
template std::optional<float> ParseWhole<float>(std::string_view, Sign);
template std::optional<double> ParseWhole<double>(std::string_view, Sign);

} // namespace Platform
