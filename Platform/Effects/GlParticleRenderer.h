#pragma once

#include "Platform/Render/RenderStats.h"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <memory>

namespace Platform {

class Camera;
class Scene;

// Draws every playing particle system of a scene with OpenGL ES 3.0 as camera-facing quads, alpha
// or additively blended, depth-tested without writing depth. Needs a current GL ES 3.0 context for
// its whole life; its buffers grow to the largest frame seen and are reused, so a frame of no
// more particles than an earlier one allocates nothing. Each particle is a soft round spot of its
// size and colour; alpha-blended particles draw first, farthest first, then the additive ones (one
// draw for each kind). Leaves the depth test and culling as it found them, blending off and depth writes on.
class GlParticleRenderer {
public:
    GlParticleRenderer();
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    void Draw(const Scene& scene, const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats);

    // The particles its buffers hold without growing.
    std::size_t Capacity() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform
