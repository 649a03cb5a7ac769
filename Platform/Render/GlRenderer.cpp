/*
 * Clears the window's framebuffer for each enabled camera that has no target and a solid-colour
 * clear mode, and reads that framebuffer back as a Texture2D. Both operations need a current GL
 * context, and each binds framebuffer 0 itself and leaves it bound. The caller passes the window
 * size to each, since none is stored here.
 */
#include "Platform/Render/GlRenderer.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/Texture2D.h"

#include <GLES3/gl3.h>
#include <vector>

namespace Platform {

// TODO(GL renderer): being written; until then each screen camera clears the window.
struct GlRenderer::State {
    CpuRenderSurface Screen{1, 1};
};

GlRenderer::GlRenderer(const Settings&) : _state(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Scene& scene, glm::ivec2 windowSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    for (const Camera* camera : scene.Enabled<Camera>()) {
        // glClear is not limited by the viewport, so when several cameras qualify, the last one's
        // colour remains.
        if (!camera->Target() && camera->ClearMode() == ClearMode::SolidColour) {
            const glm::vec4& c = camera->Background();
            glClearColor(c.x, c.y, c.z, c.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
}

Texture2D GlRenderer::ReadWindow(glm::ivec2 windowSize) const {
    Texture2D picture(windowSize.x, windowSize.y);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(windowSize.x) * windowSize.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, windowSize.x, windowSize.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < windowSize.y; ++y) {
        for (int x = 0; x < windowSize.x; ++x) {
            // glReadPixels stores the bottom row first, so rows are flipped: with a height of 3, y
            // = 0 takes row 2.
            const std::uint8_t* p =
                &rows[(static_cast<std::size_t>(windowSize.y - 1 - y) * windowSize.x + x) * 4];
            picture.SetPixel(x, y, {p[0], p[1], p[2], p[3]});
        }
    }
    return picture;
}

RenderSurface& GlRenderer::ScreenSurface() {
    return _state->Screen;
}

} // namespace Platform
