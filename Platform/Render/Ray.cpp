/*
 * Builds a ray with a unit direction, refusing input that cannot give one.
 */
#include "Platform/Render/Ray.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace Platform {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : _origin(origin) {
    const float length = glm::length(direction);
    // Finite parts can still have an infinite length: 1e30 squared overflows a float, and dividing
    // by that length would give a zero direction.
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 0.0f) || !std::isfinite(length)) {
        throw std::invalid_argument("a ray needs a finite origin and a finite, non-zero direction");
    }
    _direction = direction / length;
}

} // namespace Platform
