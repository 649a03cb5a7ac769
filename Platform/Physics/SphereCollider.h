#pragma once

#include "Platform/Physics/Collider.h"

#include <glm/vec3.hpp>

namespace Platform {

class ComponentRegistry;

// A sphere around Centre (in the object's local space). Under a non-uniform scale it stays a
// sphere, its radius scaled by the largest of the world scale's axes, as physics engines do.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    const glm::vec3& Centre() const { return _centre; }
    void SetCentre(const glm::vec3& centre);
    // In local units; 0 meets nothing.
    float Radius() const { return _radius; }
    // Raises std::invalid_argument for a negative or non-finite radius.
    void SetRadius(float radius);

    // In world space.
    glm::vec3 WorldCentre() const;
    float WorldRadius() const;

    ColliderShape WorldShape() const override;

    static void Register(ComponentRegistry& registry);

protected:
    std::optional<RaycastHit> CastShape(const Ray& ray) const override;
    bool ShapeIsValid() const override;

private:
    glm::vec3 _centre{0.0f};
    float _radius = 0.5f;
};

} // namespace Platform
