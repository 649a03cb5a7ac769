#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Numbers in their default text form, as the game's log lines show them: the shortest decimal that
// reads back to the same value ("3600", "0.96", "1E+20" style exponents for very large values).
std::string ToText(double value);
std::string ToText(float value);
std::string ToText(std::int64_t value);
inline std::string ToText(int value) {
    return ToText(static_cast<std::int64_t>(value));
}

// Which signs a number read from text may begin with.
enum class Sign { None, Minus, PlusOrMinus };

// The number that the whole of `text` spells in decimal, or nothing: no blanks, nothing after it,
// no sign but those allowed, nothing out of the type's range; a floating-point number is finite.
// Defined for int, long, long long, unsigned long, float and double.
template <class T>
std::optional<T> ParseWhole(std::string_view text, Sign sign = Sign::None);

} // namespace Platform
