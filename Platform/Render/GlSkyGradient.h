#pragma once

#include "Platform/Render/GlProgram.h"

#include <glm/vec4.hpp>

namespace Platform {

// Fills the bound framebuffer's viewport with a vertical gradient, `top` at its top edge and
// `horizon` at its bottom edge: one triangle, no texture. Needs a current GL ES 3.0 context for its
// whole life.
class GlSkyGradient {
public:
    GlSkyGradient();
    ~GlSkyGradient();
    GlSkyGradient(const GlSkyGradient&) = delete;
    GlSkyGradient& operator=(const GlSkyGradient&) = delete;

    // Writes colour alone (every channel, no blending), whatever the depth test, culling or scissor
    // were, and leaves them off with depth writes off: the caller sets the state its drawing needs.
    void Draw(const glm::vec4& top, const glm::vec4& horizon) const;

private:
    GlProgram _program;
    GLint _top;
    GLint _horizon;
    GLuint _vertexArray = 0;
};

} // namespace Platform
