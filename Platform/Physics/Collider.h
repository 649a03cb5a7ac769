#pragma once

#include "Platform/Assets/TypeRegistration.h"
#include "Platform/Core/Listed.h"
#include "Platform/Physics/ColliderShape.h"
#include "Platform/Physics/RaycastHit.h"
#include "Platform/Render/Ray.h"

#include <limits>
#include <optional>

namespace Platform {

// Base of the shapes that rays and contacts meet. A collider sits in its object's transform: the
// parents' positions, rotations and scales apply. It belongs to one layer (0..31).
//
// A disabled collider, one on an inactive object and one whose shape is out of range meet nothing.
// A ray that starts inside a collider does not meet it (as picking wants: the ground one stands on
// does not hide what is in front).
class Collider : public Listed<Collider> {
public:
    int Layer() const { return _layer; }
    // Raises std::invalid_argument outside 0..31.
    void SetLayer(int layer);

    // Whether `ray` meets this collider no farther than `maxDistance`; on a hit, fills `hit` with
    // the nearest point where the ray enters the shape (and leaves it untouched otherwise). A ray
    // grazing the surface meets it.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
    bool Raycast(const Ray& ray, RaycastHit& hit) {
        return Raycast(ray, std::numeric_limits<float>::infinity(), hit);
    }

    // The shape as its object stands now, in world space.
    virtual ColliderShape WorldShape() const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

    // The shape's entry point along `ray` in world space, the origin outside; nothing when the ray
    // misses or the origin is inside.
    virtual std::optional<RaycastHit> CastShape(const Ray& ray) const = 0;
    // Whether the shape's settings can be used (a template may carry values no setter takes).
    virtual bool ShapeIsValid() const = 0;

    // Reports settings out of range, naming the object.
    void OnCreate() override;
    // Ends its contacts: what it touched is told while this object still exists.
    void OnDisable() final;

    template <class T>
    static TypeRegistration<T>& RegisterColliderFields(TypeRegistration<T>& registration) {
        return registration.Field("Layer", &Collider::_layer);
    }

private:
    int _layer = 0;
};

} // namespace Platform
