#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// What a pointer hook learns: where the pointer is, in screen pixels (origin at the top left).
struct PointerEvent {
    glm::vec2 ScreenPosition{0.0f, 0.0f};
};

} // namespace Platform
