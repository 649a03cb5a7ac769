#include "Platform/Core/Text.h"

#include <charconv>
#include <cmath>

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

} // namespace Platform
