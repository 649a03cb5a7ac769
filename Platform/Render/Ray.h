#pragma once

#include <glm/vec3.hpp>

namespace Platform {

// A half-line in world space: every Origin + Direction * t for t >= 0. The direction is a unit
// vector, so t is a distance in world units.
class Ray {
public:
    // Normalises `direction`; raises std::invalid_argument for a zero or non-finite one, or a
    // non-finite origin.
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& Origin() const { return _origin; }
    const glm::vec3& Direction() const { return _direction; }
    glm::vec3 PointAt(float distance) const { return _origin + _direction * distance; }

private:
    glm::vec3 _origin;
    glm::vec3 _direction;
};

} // namespace Platform
