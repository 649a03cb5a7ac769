/*
 * Turns a local centre and radius into a world sphere through the object's transform, and meets
 * rays with it. The setters raise on bad values, while ShapeIsValid judges the fields as they
 * stand, since Register binds them directly, past the setters. No world value is cached, so each
 * query reads the transform afresh.
 */
#include "Platform/Physics/SphereCollider.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/intersect.hpp>
#include <stdexcept>

namespace Platform {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void SphereCollider::SetCentre(const glm::vec3& centre) {
    if (!IsFinite(centre)) {
        throw std::invalid_argument("a sphere collider's centre must be finite");
    }
    _centre = centre;
}

void SphereCollider::SetRadius(float radius) {
    // Zero passes, and CastShape then reports no hit; NaN fails the finite test.
    if (!std::isfinite(radius) || radius < 0.0f) {
        throw std::invalid_argument("a sphere collider's radius must be finite and not negative");
    }
    _radius = radius;
}

bool SphereCollider::ShapeIsValid() const {
    return IsFinite(_centre) && std::isfinite(_radius) && _radius >= 0.0f;
}

namespace {

// The sphere stays round: its radius takes the largest of the transform's scales.
float LargestScale(const glm::mat4& toWorld) {
    // The first three columns are the transformed axes, so their lengths are the scales: 1, 2 and
    // 3 turn a radius of 0.5 into 1.5.
    return std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                     glm::length(glm::vec3(toWorld[2]))});
}

} // namespace

glm::vec3 SphereCollider::WorldCentre() const {
    return glm::vec3(GameObject().LocalToWorld() * glm::vec4(_centre, 1.0f));
}

float SphereCollider::WorldRadius() const {
    return _radius * LargestScale(GameObject().LocalToWorld());
}

// One walk up the hierarchy for both: the contact pass asks this of every collider every frame.
ColliderShape SphereCollider::WorldShape() const {
    const glm::mat4 toWorld = GameObject().LocalToWorld();
    return ColliderShape::Sphere(glm::vec3(toWorld * glm::vec4(_centre, 1.0f)),
                                 _radius * LargestScale(toWorld));
}

std::optional<RaycastHit> SphereCollider::CastShape(const Ray& ray) const {
    const glm::vec3 centre = WorldCentre();
    const float radius = WorldRadius();
    const glm::vec3 fromCentre = ray.Origin() - centre;
    // A ray that starts inside the sphere meets nothing. Written as a negated comparison, the
    // radius test also turns NaN away.
    if (!(radius > 0.0f) || glm::dot(fromCentre, fromCentre) < radius * radius) {
        return std::nullopt;
    }
    float distance = 0.0f;
    // This overload of glm takes the squared radius.
    if (!glm::intersectRaySphere(ray.Origin(), ray.Direction(), centre, radius * radius, distance)) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.Distance = distance;
    hit.Point = ray.PointAt(distance);
    // The radius is above 0 here, so the difference has a length to normalise by.
    hit.Normal = glm::normalize(hit.Point - centre);
    return hit;
}

void SphereCollider::Register(ComponentRegistry& registry) {
    auto registration = registry.Register<SphereCollider>("SphereCollider");
    RegisterColliderFields(registration)
        .Field("Centre", &SphereCollider::_centre)
        .Field("Radius", &SphereCollider::_radius);
}

} // namespace Platform
