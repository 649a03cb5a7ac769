#pragma once

#include <glm/vec3.hpp>

namespace Platform {

class Collider;

// Where a ray met a collider. Valid for the frame it was cast in: the collider may be destroyed
// after it.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    // The surface's outward unit normal at Point, in world space.
    glm::vec3 Normal{0.0f};
    // From the ray's origin to Point, in world units.
    float Distance = 0.0f;
    Platform::Collider* Collider = nullptr;
};

} // namespace Platform
