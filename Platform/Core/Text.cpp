/*
 * Turns numbers into text and strictly parses them back. Both floating-point ToText overloads
 * share one template, so a float gets the shortest digits for a float, not those of its widened
 * double. ParseWhole checks the sign itself, leaves digits and range to from_chars, and reports
 * failure as an empty optional.
 */
#include "Platform/Core/Text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Platform {

namespace {

// Default text form of a floating-point value: the shortest round-trip digits, written without an
// exponent while the value is of an everyday size, and as "1.5E+20" beyond that.
template <class T>
std::string FloatToText(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    const T magnitude = std::fabs(value);
    // Zero is kept out of the small-value test, so it prints as 0 and not 0E+00; 1e15 prints as
    // 1E+15.
    const bool scientific = magnitude != 0 && (magnitude >= T(1e15) || magnitude < T(1e-5));
    auto result = scientific
                      ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                      : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (scientific) {
        // to_chars writes "1.5e+20"; the game's logs write "1.5E+20".
        for (char& c : text) {
            if (c == 'e') {
                c = 'E';
            }
        }
    }
    return text;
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
    // from_chars takes no leading plus, so it is stripped here; Sign::None then makes "+-5" fail
    // below.
    if (sign == Sign::PlusOrMinus && text.starts_with('+')) {
        text.remove_prefix(1);
        sign = Sign::None;
    }
    if (text.empty() || text.front() == '+' || (sign == Sign::None && text.front() == '-')) {
        return std::nullopt;
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" yields 12 but stops before the a, so the end check rejects it.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" without an error.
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
