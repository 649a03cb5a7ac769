/*
 * Clears render surfaces instead of drawing into them. The scene and list overloads hand their
 * cameras one by one to the single-camera overload, which picks the surface and clears it. Where
 * cameras share a surface, a later clear covers an earlier one, so their order matters.
 */
#include "Platform/Render/HeadlessRenderer.h"

#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderTexture.h"

namespace Platform {

// Only a reference to the screen is kept, so the screen must outlive the renderer.
HeadlessRenderer::HeadlessRenderer(const Platform::Screen& screen)
    : _screen(screen), _screenSurface(screen.RenderWidth(), screen.RenderHeight()) {}

void HeadlessRenderer::FollowScreenSize() {
    if (_screenSurface.Width() != _screen.RenderWidth() ||
        _screenSurface.Height() != _screen.RenderHeight()) {
        _screenSurface.Resize(_screen.RenderWidth(), _screen.RenderHeight());
    }
}

void HeadlessRenderer::Render(const Scene& scene) {
    // Done before the loop so that the back buffer matches the screen even when no camera renders
    // to it.
    FollowScreenSize();
    for (const Camera* camera : scene.Enabled<Camera>()) {
        Render(*camera);
    }
}

void HeadlessRenderer::Render(std::span<Camera* const> cameras) {
    for (const Camera* camera : cameras) {
        if (camera != nullptr && camera->IsActiveAndEnabled()) {
            Render(*camera);
        }
    }
}

// Does not ask whether the camera is enabled; the two overloads above select for that.
void HeadlessRenderer::Render(const Camera& camera) {
    RenderSurface* surface = &_screenSurface;
    if (camera.Target()) {
        surface = &camera.Target()->Surface();
    } else {
        FollowScreenSize();
    }
    switch (camera.ClearMode()) {
    case ClearMode::SolidColour:
        surface->Clear(camera.Background());
        break;
    case ClearMode::Sky:
        surface->ClearVertical(camera.SkyTop(), camera.SkyHorizon());
        break;
    case ClearMode::Nothing:
        break;
    }
}

} // namespace Platform
