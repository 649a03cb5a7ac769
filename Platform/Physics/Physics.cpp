/*
 * Walks the scene's enabled colliders one by one, skips those off the mask and keeps a single best
 * hit.
 */
#include "Platform/Physics/Physics.h"

#include "Platform/Core/Scene.h"
#include "Platform/Physics/Collider.h"

namespace Platform {

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           LayerMask layers) {
    std::optional<RaycastHit> nearest;
    RaycastHit hit;
    for (Collider* collider : scene.Enabled<Collider>()) {
        if (!layers.Contains(collider->Layer())) {
            continue;
        }
        // Strictly nearer only: a tie stays with the collider listed first.
        const float reach = nearest ? nearest->Distance : maxDistance;
        // Later colliders are asked only up to the best distance so far: hits at 5, 3 and 3 keep
        // the first 3.
        if (collider->Raycast(ray, reach, hit) && (!nearest || hit.Distance < nearest->Distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

} // namespace Platform
