#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// One live particle. Position and Velocity are in its system's simulation space (see
// ParticleSystem::SimulationToWorld); Size (world units, the side of its quad) and Colour are
// those of its current age.
struct Particle {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    glm::vec4 Colour{1.0f};
    // Its own colour at birth, which its system's colour over life multiplies.
    glm::vec4 Tint{1.0f};
    float Size = 0.0f;
    float StartSize = 0.0f;
    float Age = 0.0f;
    float Lifetime = 1.0f;
};

} // namespace Platform
