#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// One vertex as the renderer uploads it: interleaved, tightly packed floats.
struct MeshVertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    // Linear RGBA in 0..1; multiplied by the material's base colour.
    glm::vec4 Colour{1.0f};
};

static_assert(sizeof(MeshVertex) == 10 * sizeof(float), "vertices upload without padding");

} // namespace Platform
