#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform::Ui {

// Where a canvas lies: over the screen, scaled from the reference resolution, or in the world at
// its object's transform (labels above the trees).
enum class CanvasSpace { Screen, World };

// The names files write.
inline constexpr EnumName<CanvasSpace> CanvasSpaceNames[] = {{"Screen", CanvasSpace::Screen},
                                                             {"World", CanvasSpace::World}};

} // namespace Platform::Ui
