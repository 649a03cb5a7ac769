#pragma once

#include "Platform/Render/Texture2D.h"

#include <glm/vec2.hpp>

namespace GroveTests {

// The bound read framebuffer's pixels from (0, 0) to `size`, rows from the top.
Platform::Texture2D ReadFramebuffer(glm::ivec2 size);

} // namespace GroveTests
