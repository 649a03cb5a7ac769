#pragma once

#include "Platform/Render/CameraRenderer.h"
#include "Platform/Render/RenderStats.h"

#include <glm/vec2.hpp>
#include <memory>

namespace Platform {

class Camera;
class RenderSurface;
class Scene;
class Texture2D;

// Draws a scene with OpenGL ES 3.0 (portable: no window system, so a web backend reuses it). Needs a
// current GL ES 3.0 context for its whole life.
//
// A frame: every enabled camera with a render texture draws into that texture's framebuffer; the
// screen's cameras draw the 3D scene into the scene picture at the screen's rendering resolution;
// that picture is scaled onto the window's framebuffer (0), and the screen-space canvases are drawn
// over it at the window's own resolution, so that text stays sharp whatever the rendering resolution.
//
// A camera's pass: its clear (ClearMode: Background, or its sky's gradient), the opaque meshes (lit ones by
// the first enabled Light: its sun, its sky and ground hemisphere and a soft rim; without a Light they show
// their own colours), the blob shadows, the transparent meshes from the farthest to the nearest
// (depth-tested, not writing depth), then particles and world-space canvases. A render texture gets
// a GL surface the first time a camera draws into it; when the renderer goes, the textures it gave
// one go back to a surface in memory (transparent black).
class GlRenderer final : public CameraRenderer {
public:
    struct Settings {
        // Multisampling of the scene picture and of render textures; fewer when the context has
        // fewer (0 or 1: none).
        int Samples = 4;
    };

    // Raises GameError naming what the context lacks.
    explicit GlRenderer(const Settings& settings);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame onto the window's framebuffer of `windowSize` pixels (the drawable size).
    void Render(Scene& scene, glm::ivec2 windowSize);

    // One camera now, outside the frame's drawing (a capture): into its target, or into the scene
    // picture, which the next frame draws over. Not counted in LastFrameStats.
    void RenderCamera(const Camera& camera) override;

    // The window's framebuffer as the last Render left it (before the swap), rows from the top.
    Texture2D ReadWindow(glm::ivec2 windowSize) const;
    // The scene picture at the rendering resolution, as the screen's cameras drew it: what the
    // game's captures read.
    RenderSurface& ScreenSurface();

    const RenderStats& LastFrameStats() const { return _stats; }
    // The samples that the scene picture has: Settings' number, as far as the context allows.
    int Samples() const;

private:
    struct State;
    std::unique_ptr<State> _state;
    RenderStats _stats;
};

} // namespace Platform
