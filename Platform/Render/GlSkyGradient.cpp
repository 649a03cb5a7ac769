/*
 * Compiles the sky program once, looks up its two colour uniforms, and draws the gradient with a
 * single oversized triangle.
 */
#include "Platform/Render/GlSkyGradient.h"

#include "Platform/Render/GlSceneShaders.h"

namespace Platform {

GlSkyGradient::GlSkyGradient()
    : _program("sky", GlSceneShaders::SkyVertex, GlSceneShaders::SkyFragment), _top(_program.Uniform("uTop")),
      _horizon(_program.Uniform("uHorizon")) {
    glGenVertexArrays(1, &_vertexArray);
}

GlSkyGradient::~GlSkyGradient() {
    glDeleteVertexArrays(1, &_vertexArray);
}

void GlSkyGradient::Draw(const glm::vec4& top, const glm::vec4& horizon) const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _program.Use();
    glUniform4f(_top, top.x, top.y, top.z, top.w);
    glUniform4f(_horizon, horizon.x, horizon.y, horizon.z, horizon.w);
    // No attribute is set up, since the vertex shader makes its corners from the vertex numbers:
    // 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which cover the viewport.
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace Platform
