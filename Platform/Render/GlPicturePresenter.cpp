#include "Platform/Render/GlPicturePresenter.h"

#include "Platform/Render/GlRenderTarget.h"
#include "Platform/Render/GlSceneShaders.h"

namespace Platform {

namespace {

// GL_SAMPLE_BUFFERS describes the framebuffer bound for drawing, hence the binding of 0 before
// asking.
bool WindowIsMultisampled() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers > 0;
}

} // namespace

GlPicturePresenter::GlPicturePresenter() : _blits(!WindowIsMultisampled()) {
    glGenVertexArrays(1, &_vertexArray);
}

GlPicturePresenter::~GlPicturePresenter() {
    glDeleteVertexArrays(1, &_vertexArray);
}

void GlPicturePresenter::Present(const GlRenderTarget& picture, glm::ivec2 windowSize) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    // Both ways leave the same state for the interface drawn next.
    glDisable(GL_SCISSOR_TEST);
    // The triangle must cover the window whatever the last camera left set, and a leftover scissor
    // would clip the blit too.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (_blits) {
        // GL ES 3.0 scales in a blit only from a single-sampled read buffer (the resolved picture),
        // never into a multisampled draw buffer (a window with samples draws the triangle instead),
        // and filters linearly only colour of fixed-point formats: both are.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.PictureFramebuffer());
        glBlitFramebuffer(0, 0, picture.Width(), picture.Height(), 0, 0, windowSize.x, windowSize.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Puts the window back for reading as well, since the blit had bound the picture there.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        DrawTriangle(picture);
    }
}

void GlPicturePresenter::DrawTriangle(const GlRenderTarget& picture) const {
    if (!_program) {
        _program.emplace("scene picture", GlSceneShaders::PresentVertex, GlSceneShaders::PresentFragment);
        _picture = _program->Uniform("uPicture");
    }
    _program->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.PictureTexture());
    glUniform1i(_picture, 0);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Platform
