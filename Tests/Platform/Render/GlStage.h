#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderSurface.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

namespace GroveTests {

// What a drawing test stands on: an offscreen GL context of the window's size, a started headless
// scene whose screen has that size, and a GL renderer drawing it. Frames are drawn by Draw alone
// (the headless backend's own frames are never run).
struct GlStage {
    explicit GlStage(glm::ivec2 window = {64, 64}, int windowSamples = 0, int sceneSamples = 4)
        : context(window, windowSamples),
          player(Platform::HeadlessOptions{.ScreenWidth = window.x, .ScreenHeight = window.y}),
          renderer(std::make_unique<Platform::GlRenderer>(Platform::GlRenderer::Settings{sceneSamples})),
          windowSize(window) {
        player.Start();
    }

    Platform::Scene& Scene() { return player.Scene(); }
    void Draw() { renderer->Render(player.Scene(), windowSize); }
    Platform::Texture2D Window() const { return renderer->ReadWindow(windowSize); }

    // A camera at the origin looking along +z (up +y, right +x).
    Platform::Camera& MakeCamera(const glm::vec4& background = {0.0f, 0.0f, 1.0f, 1.0f}) {
        Platform::Camera& camera = Scene().CreateObject("Camera").AddComponent<Platform::Camera>();
        camera.SetBackground(background);
        return camera;
    }

    Platform::MeshRenderer& MakeMesh(std::shared_ptr<Platform::Mesh> mesh, const glm::vec3& position,
                                     std::shared_ptr<Platform::Material> material) {
        Platform::GameObject& object = Scene().CreateObject("Mesh");
        object.SetPosition(position);
        auto& renderer = object.AddComponent<Platform::MeshRenderer>();
        renderer.Mesh = std::move(mesh);
        renderer.Material = std::move(material);
        return renderer;
    }

    // A box of one flat colour that no light changes.
    Platform::MeshRenderer& MakeFlatBox(const glm::vec3& position, const glm::vec3& size,
                                        const glm::vec4& colour, bool transparent = false) {
        return MakeMesh(Platform::Mesh::Box(size), position,
                        std::make_shared<Platform::Material>(colour, false, transparent));
    }

    OffscreenGlContext context;
    Platform::HeadlessPlayer player;
    std::unique_ptr<Platform::GlRenderer> renderer;
    glm::ivec2 windowSize;
};

// A whole surface read back as a picture.
inline Platform::Texture2D Capture(const Platform::RenderSurface& surface) {
    Platform::Texture2D picture(surface.Width(), surface.Height());
    picture.ReadPixels(surface, {0, 0, surface.Width(), surface.Height()});
    return picture;
}

} // namespace GroveTests
