#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace Platform {

// A collider's shape in world space, as the contact pass tests it: a sphere, or a box with unit
// axes and half sides along them. A box whose parents shear it (a non-uniform scale above a
// rotation) is taken as the box of its three stretched axes, made square again.
struct ColliderShape {
    enum class Kind { Sphere, Box };

    Kind Type = Kind::Sphere;
    glm::vec3 Centre{0.0f};
    // Sphere: the radius. Box: the radius of the sphere around it, for a quick rejection.
    float Radius = 0.0f;
    std::array<glm::vec3, 3> Axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    glm::vec3 HalfSize{0.0f};

    static ColliderShape Sphere(const glm::vec3& centre, float radius);
    static ColliderShape Box(const glm::vec3& centre, const std::array<glm::vec3, 3>& halfAxes);

    // Whether the two shapes share a point; touching surfaces count. Box against box is an exact
    // separating-axis test (the 15 axes of two boxes).
    bool Overlaps(const ColliderShape& other) const;

private:
    bool SphereOverlapsBox(const ColliderShape& box) const;
    bool BoxOverlapsBox(const ColliderShape& other) const;
};

} // namespace Platform
