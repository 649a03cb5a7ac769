#pragma once

#include "Platform/Render/GlProgram.h"

#include <glm/vec2.hpp>
#include <optional>

namespace Platform {

class GlRenderTarget;

// Scales the scene picture onto the window's framebuffer (0), filling it, with linear filtering:
// a blit where the window is single-sampled; a textured triangle over a multisampled window, which
// GL ES 3.0 refuses to blit into. Needs a current GL ES 3.0 context for its whole life.
class GlPicturePresenter {
public:
    GlPicturePresenter();
    ~GlPicturePresenter();
    GlPicturePresenter(const GlPicturePresenter&) = delete;
    GlPicturePresenter& operator=(const GlPicturePresenter&) = delete;

    // Leaves framebuffer 0 bound with the window's viewport, with no depth test, culling or blending.
    void Present(const GlRenderTarget& picture, glm::ivec2 windowSize) const;
    // Whether the window is single-sampled, so that the picture is blitted.
    bool Blits() const { return _blits; }

private:
    void DrawTriangle(const GlRenderTarget& picture) const;

    bool _blits;
    // Made at the first triangle drawn: a window that blits never compiles it.
    mutable std::optional<GlProgram> _program;
    mutable GLint _picture = -1;
    GLuint _vertexArray = 0;
};

} // namespace Platform
