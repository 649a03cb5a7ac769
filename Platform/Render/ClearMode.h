#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform {

// What a camera does to its target before it draws: fill it with its background colour, keep what
// is there (a camera drawn over another's picture), or fill it with its sky, a vertical gradient from
// its top colour at the picture's top edge to its horizon colour at the bottom edge.
enum class ClearMode { SolidColour, Nothing, Sky };

// The names files write.
inline constexpr EnumName<ClearMode> ClearModeNames[] = {
    {"SolidColour", ClearMode::SolidColour}, {"Nothing", ClearMode::Nothing}, {"Sky", ClearMode::Sky}};

} // namespace Platform
