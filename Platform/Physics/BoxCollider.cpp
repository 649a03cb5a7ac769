/*
 * Places a box in the world through its object's transform and finds where a ray enters it.
 * BoxToWorld is the shared frame: WorldShape reads the box's stretched half axes from its columns,
 * and CastShape takes the ray back through its inverse to test against an axis-aligned box. The
 * size is not part of that matrix, so both apply it themselves.
 */
#include "Platform/Physics/BoxCollider.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <stdexcept>

namespace Platform {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void BoxCollider::SetCentre(const glm::vec3& centre) {
    if (!IsFinite(centre)) {
        throw std::invalid_argument("a box collider's centre must be finite");
    }
    _centre = centre;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!IsFinite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        throw std::invalid_argument("a box collider's sides must be finite and not negative");
    }
    _size = size;
}

bool BoxCollider::ShapeIsValid() const {
    // The registered fields are bound straight to the members, past the setters, so their rules
    // are checked again here.
    return IsFinite(_centre) && IsFinite(_size) && _size.x >= 0.0f && _size.y >= 0.0f && _size.z >= 0.0f;
}

glm::mat4 BoxCollider::BoxToWorld() const {
    // The offset is applied first, so the object's scale and rotation act on it: a centre at x = 1
    // under a scale of 2 lies 2 units from the object's origin.
    return GameObject().LocalToWorld() * glm::translate(glm::mat4(1.0f), _centre);
}

ColliderShape BoxCollider::WorldShape() const {
    const glm::mat4 toWorld = BoxToWorld();
    const glm::vec3 half = _size / 2.0f;
    return ColliderShape::Box(
        glm::vec3(toWorld[3]),
        {glm::vec3(toWorld[0]) * half.x, glm::vec3(toWorld[1]) * half.y, glm::vec3(toWorld[2]) * half.z});
}

std::optional<RaycastHit> BoxCollider::CastShape(const Ray& ray) const {
    const glm::mat4 toWorld = BoxToWorld();
    const glm::mat3 linear(toWorld);
    if (glm::determinant(linear) == 0.0f) {
        // Flattened to nothing by a zero scale.
        return std::nullopt;
    }
    // In the box's frame the ray's parameter stays the world distance, since the map is affine.
    const glm::mat4 toBox = glm::inverse(toWorld);
    const glm::vec3 origin(toBox * glm::vec4(ray.Origin(), 1.0f));
    // A weight of 0 leaves the translation out. The direction must not be normalised: under a
    // scale of 2 it shrinks to half length, which keeps the parameter in world units.
    const glm::vec3 direction(toBox * glm::vec4(ray.Direction(), 0.0f));
    const glm::vec3 half = _size / 2.0f;

    bool inside = true;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The comparison is strict, so an origin on a face is not inside, and a ray going inwards
        // from there hits at distance 0.
        inside = inside && std::abs(origin[axis]) < half[axis];
        // A ray parallel to these two faces never crosses them, and dividing would give infinity
        // or NaN; it misses unless it runs between them or along one.
        if (direction[axis] == 0.0f) {
            if (std::abs(origin[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        // The ray is in the box once it has passed the last of its entry planes. With half sides
        // of 0.5, an origin at z = -3 and direction +z, near is 2.5 and far 3.5, so it enters at
        // 2.5 through the z face.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
    }
    if (inside || enterAxis < 0 || enter > leave || enter < 0.0f) {
        return std::nullopt;
    }
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    RaycastHit hit;
    hit.Distance = enter;
    hit.Point = ray.PointAt(enter);
    // The inverse transpose keeps the normal at right angles to the face under a non-uniform
    // scale, where the plain matrix would tilt it.
    hit.Normal = glm::normalize(glm::transpose(glm::inverse(linear)) * localNormal);
    return hit;
}

void BoxCollider::Register(ComponentRegistry& registry) {
    auto registration = registry.Register<BoxCollider>("BoxCollider");
    RegisterColliderFields(registration)
        .Field("Centre", &BoxCollider::_centre)
        .Field("Size", &BoxCollider::_size);
}

} // namespace Platform
