#pragma once

#include "Platform/Physics/Collider.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Platform {

class ComponentRegistry;

// A box of Size around Centre, both in the object's local space: it turns and stretches with the
// object and its parents.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    const glm::vec3& Centre() const { return _centre; }
    void SetCentre(const glm::vec3& centre);
    const glm::vec3& Size() const { return _size; }
    // Raises std::invalid_argument for a negative or non-finite side.
    void SetSize(const glm::vec3& size);

    ColliderShape WorldShape() const override;

    static void Register(ComponentRegistry& registry);

protected:
    std::optional<RaycastHit> CastShape(const Ray& ray) const override;
    bool ShapeIsValid() const override;

private:
    // From the box's own frame (unit axes along its sides, origin at its centre) to the world.
    glm::mat4 BoxToWorld() const;

    glm::vec3 _centre{0.0f};
    glm::vec3 _size{1.0f};
};

} // namespace Platform
