#pragma once

#include "Platform/Render/GlProgram.h"
#include "Platform/Render/RenderStats.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace Platform {

// The soft round shadows under objects that ask for one: a flat square at the object's foot whose
// fragment shader fades a dark green disc to nothing at its radius. Drawn after the opaque meshes,
// depth-tested without writing depth and pulled slightly towards the camera, so that it lies on the
// ground without flickering through it. Needs a current GL ES 3.0 context for its whole life.
class GlBlobShadows {
public:
    struct Shadow {
        glm::vec3 Centre{0.0f};
        float Radius = 0.0f;
        float Opacity = 0.0f;
    };

    GlBlobShadows();
    ~GlBlobShadows();
    GlBlobShadows(const GlBlobShadows&) = delete;
    GlBlobShadows& operator=(const GlBlobShadows&) = delete;

    // Into the bound framebuffer; leaves blending on and depth writing off.
    void Draw(std::span<const Shadow> shadows, const glm::mat4& viewProjection, RenderStats& stats) const;

private:
    GlProgram _program;
    GLint _viewProjection;
    GLint _centre;
    GLint _radius;
    GLint _opacity;
    // Empty: the corners come from the vertex number.
    GLuint _vertexArray = 0;
};

} // namespace Platform
