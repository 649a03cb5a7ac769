#pragma once

#include <optional>
#include <string_view>

namespace Platform::Ui {

// Where a canvas lies: over the screen, scaled from the reference resolution, or in the world at
// its object's transform (labels above the trees).
enum class CanvasSpace { Screen, World };

// "Screen" or "World" as files write them; nothing for another name.
std::optional<CanvasSpace> CanvasSpaceNamed(std::string_view name);

} // namespace Platform::Ui
