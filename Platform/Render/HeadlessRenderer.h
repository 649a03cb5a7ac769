#pragma once

#include "Platform/Render/CpuRenderSurface.h"

#include <span>

namespace Platform {

class Camera;
class Scene;
class Screen;

// The headless backend's renderer: it draws no triangles, but every camera clears its target as
// the GL renderer will, so that picture sizes, targets and clear modes behave the same. The
// screen's back buffer is a surface of its own that follows the screen's rendering resolution.
class HeadlessRenderer {
public:
    explicit HeadlessRenderer(const Platform::Screen& screen);

    // A frame: the back buffer takes the screen's rendering resolution (new pixels transparent
    // black, as a resized GL buffer's), then every enabled camera of the scene renders in turn.
    void Render(const Scene& scene);
    // Each enabled camera of an active object, in the order given, into its target.
    void Render(std::span<Camera* const> cameras);
    void Render(const Camera& camera);

    // The back buffer as the last frame left it.
    const CpuRenderSurface& ScreenSurface() const { return _screenSurface; }
    // The screen this renderer follows.
    const Platform::Screen& Screen() const { return _screen; }

private:
    void FollowScreenSize();

    const Platform::Screen& _screen;
    CpuRenderSurface _screenSurface;
};

} // namespace Platform
