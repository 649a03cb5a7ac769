/*
 * Holds what the collider shapes share: the layer rule, the checks around a ray cast and the
 * notice to the contact phase on disabling. Raycast filters first, then leaves the geometry to the
 * shape's CastShape.
 */
#include "Platform/Physics/Collider.h"

#include "Platform/Core/ContactPhase.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Physics/LayerMask.h"

#include <cmath>
#include <string>

namespace Platform {

void Collider::SetLayer(int layer) {
    if (!LayerMask::IsLayer(layer)) {
        throw std::invalid_argument("a collider's layer is a number from 0 to 31, not " +
                                    std::to_string(layer));
    }
    _layer = layer;
}

void Collider::OnCreate() {
    if (!LayerMask::IsLayer(_layer) || !ShapeIsValid()) {
        throw GameError("collider of " + GameObject().Path() + ": layer " + std::to_string(_layer) +
                        " (0 to 31) or its size is out of range");
    }
}

void Collider::OnDisable() {
    // A scene may have no contact phase; then there is nobody to tell.
    if (ContactPhase* contacts = Scene().Services().Contacts) {
        contacts->Depart(*this);
    }
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    // The negated comparison also turns away a NaN distance, which a plain "less than 0" would let
    // through.
    if (!IsActiveAndEnabled() || !LayerMask::IsLayer(_layer) || !ShapeIsValid() || !(maxDistance >= 0.0f)) {
        return false;
    }
    std::optional<RaycastHit> found = CastShape(ray);
    if (!found || found->Distance > maxDistance) {
        return false;
    }
    hit = *found;
    // CastShape reports only geometry, so the collider is filled in here.
    hit.Collider = this;
    return true;
}

} // namespace Platform
