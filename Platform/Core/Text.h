#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Numbers in their default text form, as the game's log lines show them: the shortest decimal that
// reads back to the same value ("3600", "0.96", "1E+20" style exponents for very large values).
std::string ToText(double value);
std::string ToText(float value);
std::string ToText(std::int64_t value);
inline std::string ToText(int value) {
    return ToText(static_cast<std::int64_t>(value));
}

} // namespace Platform
