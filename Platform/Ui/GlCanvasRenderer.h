#pragma once

#include "Platform/Render/RenderStats.h"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>

namespace Platform {
class Camera;
class Scene;
} // namespace Platform

namespace Platform::Ui {

class GlQuadBatch;

// Draws canvases with OpenGL ES 3.0 as batched textured quads: one draw for each change of texture
// (sprite, glyph atlas), not for each widget. Images are their sprite (or a plain rect) tinted by
// their colour and by the state of a button beside them, a sliced one as nine quads of one draw; texts come
// from the signed-distance glyph atlases of the font's faces; a scroll view's contents are clipped to its
// viewport with the scissor on the screen (in the world, the quads themselves are cut). Needs a current GL
// ES 3.0 context for its whole life; sprites are uploaded once, the first time they are drawn, and their
// textures freed once the sprites are gone. Sprites loaded without their pixels (headless) draw as their
// colour. Each draw sets the GL state it needs; it leaves the depth test and culling as it found
// them, blending and the scissor test off, depth writes on, and no texture bound.
class GlCanvasRenderer {
public:
    GlCanvasRenderer();
    ~GlCanvasRenderer();
    GlCanvasRenderer(const GlCanvasRenderer&) = delete;
    GlCanvasRenderer& operator=(const GlCanvasRenderer&) = delete;

    // Every enabled screen-space canvas, in sort order, over the bound framebuffer of `windowSize`
    // pixels. The layout is in pixels of the screen's rendering resolution `renderSize`; the
    // drawing scales it to the window.
    void DrawScreen(Scene& scene, glm::ivec2 renderSize, glm::ivec2 windowSize, RenderStats& stats);
    // Every enabled world-space canvas, as seen by `camera` (turned to it where the canvas faces the
    // camera), into the bound framebuffer: after the scene's transparent meshes, depth-tested
    // without writing depth.
    void DrawWorld(Scene& scene, const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats);

    // The letters drawn so far without a glyph of their own in the atlas (shown as the font's
    // missing glyph), in codepoint order; each was logged once as a warning.
    std::span<const char32_t> MissingGlyphs() const;
    // Sprite textures held now, and sprites uploaded since this renderer was made.
    std::size_t SpriteTextureCount() const;
    long SpriteUploads() const;
    // The quads of the last draw (of DrawWorld, its canvases that show over everything), with the
    // textures of this renderer: what a benchmark's bare draw replays.
    const GlQuadBatch& LastBatch() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform::Ui
