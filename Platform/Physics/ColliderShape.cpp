/*
 * Builds world-space spheres and boxes and tests whether two of them overlap. Overlaps first
 * compares the bounding spheres, then picks the exact test for the pair of kinds. Those tests rely
 * on the unit axes and half sides that Box prepares.
 */
#include "Platform/Physics/ColliderShape.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// Below this a cross product of two box axes counts as parallel: the face axes decide then.
constexpr float ParallelEpsilon = 1e-6f;

} // namespace

ColliderShape ColliderShape::Sphere(const glm::vec3& centre, float radius) {
    ColliderShape shape;
    shape.Type = Kind::Sphere;
    shape.Centre = centre;
    shape.Radius = radius;
    return shape;
}

ColliderShape ColliderShape::Box(const glm::vec3& centre, const std::array<glm::vec3, 3>& halfAxes) {
    ColliderShape shape;
    shape.Type = Kind::Box;
    shape.Centre = centre;
    for (int axis = 0; axis < 3; ++axis) {
        const float length = glm::length(halfAxes[axis]);
        shape.HalfSize[axis] = length;
        // A side flattened to nothing keeps the unit axis: it still bounds the flat box.
        if (length > 0.0f) {
            shape.Axes[axis] = halfAxes[axis] / length;
        }
    }
    // Half the box's diagonal, so the sphere reaches the corners: half sides of 1, 2 and 2 give 3.
    shape.Radius = glm::length(shape.HalfSize);
    return shape;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
    const glm::vec3 between = other.Centre - Centre;
    const float reach = Radius + other.Radius;
    // Squares save a root, and the strict comparison lets touching pass: radii 1 and 2 at distance
    // 3 compare 9 with 9. For two spheres this is already the whole answer.
    if (glm::dot(between, between) > reach * reach) {
        return false;
    }
    if (Type == Kind::Sphere && other.Type == Kind::Sphere) {
        return true;
    }
    if (Type == Kind::Sphere) {
        return SphereOverlapsBox(other);
    }
    if (other.Type == Kind::Sphere) {
        // The sphere has to be the one called, so the two sides are swapped.
        return other.SphereOverlapsBox(*this);
    }
    return BoxOverlapsBox(other);
}

bool ColliderShape::SphereOverlapsBox(const ColliderShape& box) const {
    // The box's point nearest the sphere's centre, axis by axis.
    const glm::vec3 offset = Centre - box.Centre;
    glm::vec3 nearest = box.Centre;
    for (int axis = 0; axis < 3; ++axis) {
        const float along =
            glm::clamp(glm::dot(offset, box.Axes[axis]), -box.HalfSize[axis], box.HalfSize[axis]);
        // With a half side of 1 and the centre 3 along that axis, the point stops at 1 and leaves
        // a gap of 2. A centre inside the box is its own nearest point, so the gap is 0.
        nearest += box.Axes[axis] * along;
    }
    const glm::vec3 gap = Centre - nearest;
    return glm::dot(gap, gap) <= Radius * Radius;
}

bool ColliderShape::BoxOverlapsBox(const ColliderShape& other) const {
    const glm::vec3 between = other.Centre - Centre;
    // Half the width of a box's shadow on `axis`.
    const auto extent = [](const ColliderShape& box, const glm::vec3& axis) {
        return box.HalfSize.x * std::abs(glm::dot(box.Axes[0], axis)) +
               box.HalfSize.y * std::abs(glm::dot(box.Axes[1], axis)) +
               box.HalfSize.z * std::abs(glm::dot(box.Axes[2], axis));
    };
    const auto separates = [&](const glm::vec3& axis) {
        // Two convex shapes are apart as soon as their shadows on one axis leave a gap, so a
        // single such axis settles it.
        return std::abs(glm::dot(between, axis)) > extent(*this, axis) + extent(other, axis);
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(Axes[i]) || separates(other.Axes[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The face axes alone miss boxes that pass each other edge to edge; the directions
            // square to one edge of each box catch those.
            const glm::vec3 axis = glm::cross(Axes[i], other.Axes[j]);
            const float length = glm::length(axis);
            if (length > ParallelEpsilon && separates(axis / length)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Platform
