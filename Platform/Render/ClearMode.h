#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform {

// What a camera does to its target before it draws: fill it with its background colour, or keep
// what is there (a camera drawn over another's picture).
enum class ClearMode { SolidColour, Nothing };

// The names files write.
inline constexpr EnumName<ClearMode> ClearModeNames[] = {{"SolidColour", ClearMode::SolidColour},
                                                         {"Nothing", ClearMode::Nothing}};

} // namespace Platform
