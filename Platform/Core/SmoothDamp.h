#pragma once

#include <glm/vec3.hpp>
#include <limits>

namespace Platform {

// One step of critically damped smoothing of `current` towards `target`: the motion of a spring
// that comes to rest at the target as fast as it can without swinging past it. `velocity` is
// carried from step to step by the caller (zero at the start); `smoothTime` (seconds, > 0) is
// about the time it takes to get there; `maxSpeed` (units a second) limits how far the target may
// pull. The step is the spring's exact solution over `deltaTime`, so many small steps end where
// one large step does, whatever the frame rate. A step that would carry the point past the target
// stops on it.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

} // namespace Platform
