/*
 * Draws each shadow as its own four-vertex strip, blended over the picture so far. Uniform
 * locations are looked up once at construction, and Draw sets the shared state before its loop.
 * The GL context must be current throughout, destruction included.
 */
#include "Platform/Render/GlBlobShadows.h"

#include "Platform/Render/GlSceneShaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace Platform {

GlBlobShadows::GlBlobShadows()
    : _program("blob shadow", GlSceneShaders::ShadowVertex, GlSceneShaders::ShadowFragment),
      _viewProjection(_program.Uniform("uViewProjection")), _centre(_program.Uniform("uCentre")),
      _radius(_program.Uniform("uRadius")), _opacity(_program.Uniform("uOpacity")) {
    glGenVertexArrays(1, &_vertexArray);
}

GlBlobShadows::~GlBlobShadows() {
    glDeleteVertexArrays(1, &_vertexArray);
}

void GlBlobShadows::Draw(std::span<const Shadow> shadows, const glm::mat4& viewProjection,
                         RenderStats& stats) const {
    if (shadows.empty()) {
        return;
    }
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // No attributes are set up, yet a core profile draws only with a vertex array bound.
    glBindVertexArray(_vertexArray);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping shadows cannot hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the shadow towards the viewer, against flicker with a surface at the
    // same depth.
    glPolygonOffset(-1.0f, -4.0f);
    for (const Shadow& shadow : shadows) {
        glUniform3fv(_centre, 1, glm::value_ptr(shadow.Centre));
        glUniform1f(_radius, shadow.Radius);
        glUniform1f(_opacity, shadow.Opacity);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.DrawCalls;
        stats.Triangles += 2;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

} // namespace Platform
