#include "Platform/Core/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // A smoothing time of nothing (or less) reaches the target at once.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;

    // How far the target may pull: the offset is held to what the top speed covers in a smoothing time.
    glm::vec3 offset = current - target;
    const float reach = maxSpeed * smoothTime;
    if (const float length = glm::length(offset); length > reach && length > 0.0f) {
        offset *= reach / length;
    }
    const glm::vec3 pulledTarget = current - offset;

    // x(t) = (x0 + (v0 + w x0) t) e^(-w t) and v(t) = (v0 - w (v0 + w x0) t) e^(-w t), x measured
    // from the target.
    const glm::vec3 drift = velocity + omega * offset;
    const float decay = std::exp(-omega * deltaTime);
    glm::vec3 next = pulledTarget + (offset + drift * deltaTime) * decay;
    velocity = (velocity - omega * drift * deltaTime) * decay;

    // Past the target: stop on it rather than swing back.
    const glm::vec3 before = target - current;
    const glm::vec3 after = next - target;
    if (glm::dot(before, after) > 0.0f) {
        next = target;
        velocity = glm::vec3(0.0f);
    }
    return next;
}

} // namespace Platform
