#pragma once

#include "Platform/Render/CpuRenderSurface.h"

#include <span>

namespace Platform {

class Camera;
class Screen;

// The headless backend's renderer: it draws no triangles, but every camera clears its target as
// the GL renderer will, so that picture sizes, targets and clear modes behave the same. The
// screen's back buffer is a surface of its own that follows the screen's rendering resolution.
class HeadlessRenderer {
public:
    explicit HeadlessRenderer(const Screen& screen);

    // Each enabled camera of an active object, in the order given, into its target.
    void Render(std::span<Camera* const> cameras);
    void Render(const Camera& camera);

    // The back buffer as the last frame left it.
    const CpuRenderSurface& ScreenSurface() const { return _screenSurface; }

private:
    void FollowScreenSize();

    const Screen& _screen;
    CpuRenderSurface _screenSurface;
};

} // namespace Platform
