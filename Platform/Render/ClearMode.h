#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// What a camera does to its target before it draws: fill it with its background colour, or keep
// what is there (a camera drawn over another's picture).
enum class ClearMode { SolidColour, Nothing };

// "SolidColour" or "Nothing" as files write them; nothing for another name.
std::optional<ClearMode> ClearModeNamed(std::string_view name);

} // namespace Platform
