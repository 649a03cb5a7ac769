/*
 * Queued events wait until PollEvents hands them over, while Render and RenderCamera draw through
 * one shared renderer. RendererFor makes that renderer on first use, bound to the scene's screen,
 * and replaces it when a scene with another screen comes. LastFrame reads back the picture which
 * that renderer holds and draws nothing itself, so something must have been rendered before it is
 * called.
 */
#include "Platform/Backends/Headless/HeadlessBackend.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Texture2D.h"

#include <cmath>

namespace Platform {

double HeadlessBackend::CheckedFrameSeconds(double seconds) {
    // A frame that takes no time would stall game time and make the frame rate infinite.
    constexpr double shortest = 1e-6;
    // The negated comparison also catches NaN, for which >= is false; infinity passes it and is
    // left to isfinite.
    if (!(seconds >= shortest) || !std::isfinite(seconds)) {
        throw GameError("The headless frame time must be at least " + ToText(shortest) + " s, not " +
                        ToText(seconds));
    }
    return seconds;
}

void HeadlessBackend::Render(Scene& scene) {
    // Counted before the screen check, so frames of a scene without a screen count too.
    ++_framesRendered;
    if (!scene.HasScreen()) {
        return;
    }
    RendererFor(scene).Render(scene);
}

HeadlessRenderer& HeadlessBackend::RendererFor(const Scene& scene) {
    // A backend lent to another scene follows that scene's screen.
    if (!_renderer || &_renderer->Screen() != &scene.Screen()) {
        _renderer = std::make_unique<HeadlessRenderer>(scene.Screen());
    }
    return *_renderer;
}

void HeadlessBackend::RenderCamera(const Camera& camera) {
    const Scene* scene = camera.GameObject().OwnerScene();
    if (scene == nullptr || !scene->HasScreen()) {
        throw GameError("A camera of a scene without a screen cannot render");
    }
    RendererFor(*scene).Render(camera);
}

const RenderSurface& HeadlessBackend::ScreenSurface() const {
    if (!_renderer) {
        throw GameError("The headless screen has no picture before the first frame has rendered");
    }
    return _renderer->ScreenSurface();
}

Texture2D HeadlessBackend::LastFrame(Scene& scene) {
    const RenderSurface& surface = ScreenSurface();
    Texture2D rendered(surface.Width(), surface.Height());
    rendered.ReadPixels(surface, {0, 0, surface.Width(), surface.Height()});
    if (!scene.HasScreen()) {
        return rendered;
    }
    // The screen shows the picture scaled to its own size, each axis on its own, as a window does.
    const Screen& screen = scene.Screen();
    if (screen.Width() == rendered.Width() && screen.Height() == rendered.Height()) {
        return rendered;
    }
    Texture2D shown(screen.Width(), screen.Height());
    for (int y = 0; y < shown.Height(); ++y) {
        // Nearest pixel, rounded down: with 960 rendered rows shown on 1920, row 1919 reads 1919 *
        // 960 / 1920 = 959, the last one. The product is taken in long long so that large sizes
        // cannot overflow an int.
        const int fromY = static_cast<int>(static_cast<long long>(y) * rendered.Height() / shown.Height());
        for (int x = 0; x < shown.Width(); ++x) {
            const int fromX = static_cast<int>(static_cast<long long>(x) * rendered.Width() / shown.Width());
            shown.SetPixel(x, y, rendered.GetPixel(fromX, fromY));
        }
    }
    return shown;
}

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& events) {
    // Appended behind whatever the caller's list already holds.
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

} // namespace Platform
