#pragma once

#include "Platform/Core/Key.h"

#include <glm/vec2.hpp>

namespace Platform {

// What a backend reports at the start of a frame.
struct PlatformEvent {
    enum class Kind { Pause, Resume, Quit, PointerDown, PointerMove, PointerUp, PointerWheel, KeyDown };
    Kind Type;
    // Pointer events: pixels of the screen's rendering resolution (what cameras and canvases work
    // in), origin at the top left; for the wheel, where the pointer is.
    glm::vec2 Position{0.0f, 0.0f};
    // The wheel: notches turned, positive away from the player (upwards); fractions from touchpads.
    float Amount = 0.0f;
    // KeyDown: which key.
    Platform::Key Key = Platform::Key::Back;
};

} // namespace Platform
