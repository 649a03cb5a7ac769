#pragma once

#include "Platform/Physics/LayerMask.h"
#include "Platform/Physics/RaycastHit.h"
#include "Platform/Render/Ray.h"

#include <limits>
#include <optional>

namespace Platform {

class Scene;

// Queries over every collider of a scene.
class Physics {
public:
    // The nearest collider that `ray` meets no farther than `maxDistance`, among the scene's enabled
    // colliders on active objects whose layer is in `layers`. Of colliders met at the same distance
    // the one enabled first wins, so a run repeats exactly.
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             LayerMask layers = LayerMask::Everything());
};

} // namespace Platform
