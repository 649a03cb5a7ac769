/*
 * Draws a small scene through the real GL renderer, takes screenshots of it and checks single
 * pixels by value. The fixture builds the scene and starts the host. Each test then adjusts the
 * capture or the camera, saves a shot and reads the PNG back from the temporary desktop. The last
 * two tests also step the host afterwards and read the window, because captures and ordinary
 * frames share one camera and one renderer, so state left by a capture would show there.
 */
#include "Platform/Assets/PngReader.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/GlRenderer.h"
#include "Source/Misc/Capture.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vector_relational.hpp>
#include <memory>

namespace {

constexpr glm::ivec2 WindowSize{800, 600};

// The headless backend's frames and events, drawn by the real GL renderer, which also serves the
// scene's captures.
class GlDrawnBackend : public Platform::HeadlessBackend {
public:
    explicit GlDrawnBackend(Platform::GlRenderer& renderer) : _renderer(renderer) {}
    void Render(Platform::Scene& scene) override { _renderer.Render(scene, WindowSize); }
    // Handing out the same renderer that draws the window lets a render target or clear state left
    // over from a capture show up in the next frame.
    Platform::CameraRenderer* OnDemandRenderer() override { return &_renderer; }

private:
    Platform::GlRenderer& _renderer;
};

// Capture in a scene drawn by the real GL renderer: an 800 x 600 camera on a sky-blue background
// looking at a red box in the middle, the desktop a temporary folder with its ScreenShots folder.
class CaptureOnGl : public ::testing::Test {
protected:
    CaptureOnGl() {
        // Saved() iterates this folder, and the iterator throws if the folder does not exist.
        std::filesystem::create_directory(_desktop.Path() / "ScreenShots");
        _host.Device().SetDesktopFolder(_desktop.Path());
        Platform::Scene& scene = _host.Scene();
        _camera = &scene.CreateObject("Camera").AddComponent<Platform::Camera>();
        _camera->SetBackground({0.25f, 0.5f, 1.0f, 1.0f});
        Platform::GameObject& box = scene.CreateObject("Box");
        box.SetPosition({0.0f, 0.0f, 5.0f});
        auto& mesh = box.AddComponent<Platform::MeshRenderer>();
        mesh.Mesh = Platform::Mesh::Box({1.0f, 1.0f, 1.0f});
        mesh.Material = std::make_shared<Platform::Material>(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), false);
        _capture = &scene.CreateObject("Capture").AddComponent<Capture>();
        _host.Start();
    }

    std::shared_ptr<Platform::Sprite> Saved() const {
        // Returns the first entry found. Directory order is unspecified, so a test should save one
        // shot before calling this; the folder is new for each test.
        for (const auto& entry : std::filesystem::directory_iterator(_desktop.Path() / "ScreenShots")) {
            return Platform::PngReader::Read(entry.path(), "shot", "shot.png", true);
        }
        // Reached when nothing was saved; the tests assert against null before they touch the
        // picture.
        return nullptr;
    }

    // Declaration order matters: the GL context must exist before the renderer, and the renderer
    // before the host whose backend refers to it. Destruction runs in reverse, so the context goes
    // last.
    GroveTests::OffscreenGlContext _context{WindowSize, 0};
    Platform::TempFolder _desktop;
    Platform::GlRenderer _renderer{Platform::GlRenderer::Settings{}};
    Platform::Host _host{std::make_unique<GlDrawnBackend>(_renderer),
                         Platform::HostOptions{.ScreenWidth = WindowSize.x, .ScreenHeight = WindowSize.y},
                         Platform::PreferenceStore::OpenInMemory()};
    Platform::Camera* _camera = nullptr;
    Capture* _capture = nullptr;
};

TEST_F(CaptureOnGl, DrawsFourTimesTheCamerasSizeWithATransparentBackgroundWhereNothingIsDrawn) {
    _capture->SaveScreenshot();

    const auto picture = Saved();
    ASSERT_NE(picture, nullptr);
    // The capture's default scale shows here: 800 x 4 = 3200 and 600 x 4 = 2400, which puts the
    // box's centre at (1600, 1200).
    ASSERT_EQ(picture->Width(), 3200);
    ASSERT_EQ(picture->Height(), 2400);
    EXPECT_EQ(picture->Pixel(1600, 1200), glm::u8vec4(255, 0, 0, 255)) << "the box";
    EXPECT_EQ(picture->Pixel(10, 10), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(picture->Pixel(3190, 2390), glm::u8vec4(0, 0, 0, 0));
}

TEST_F(CaptureOnGl, WithoutAlphaBackgroundTheBackgroundIsTheCamerasOwn) {
    _capture->AlphaBackground = false;
    _capture->UpScale = 2;
    _capture->SaveScreenshot();

    const auto picture = Saved();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 1600);
    // The fixture's background in bytes: 0.25 x 255 = 63.75 gives 64, 0.5 x 255 = 127.5 gives 128,
    // and alpha stays opaque.
    EXPECT_EQ(picture->Pixel(10, 10), glm::u8vec4(64, 128, 255, 255));
}

// The frame after a capture draws onto the window as before, with the camera's clear mode back.
TEST_F(CaptureOnGl, TheNextFrameDrawsOnTheWindowAgain) {
    _host.Step(1);
    _capture->SaveScreenshot();
    ASSERT_EQ(_camera->Target(), nullptr);
    // Green differs from both the fixture's blue and the capture's transparent black, so a corner
    // left from an earlier clear cannot pass.
    _camera->SetBackground({0.0f, 1.0f, 0.0f, 1.0f});

    _host.Step(1);

    const Platform::Texture2D window = _renderer.ReadWindow(WindowSize);
    EXPECT_EQ(window.GetPixel(400, 300), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(window.GetPixel(5, 5), glm::u8vec4(0, 255, 0, 255)) << "cleared as before";
}

// A capture leaves the background transparent black; a camera that clears to its sky does not use
// it, so the frames after the capture show the sky again.
TEST_F(CaptureOnGl, ASkyCameraShowsItsSkyAgainAfterATransparentCapture) {
    _camera->SetClearMode(Platform::ClearMode::Sky);
    _camera->SetSkyTop({0.2f, 0.4f, 1.0f, 1.0f});
    _camera->SetSkyHorizon({0.9f, 0.6f, 0.2f, 1.0f});
    _capture->UpScale = 1;
    _capture->SaveScreenshot();
    const auto picture = Saved();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Pixel(10, 10), glm::u8vec4(0, 0, 0, 0)) << "the capture's own transparent clear";
    EXPECT_EQ(_camera->ClearMode(), Platform::ClearMode::Sky);
    EXPECT_EQ(_camera->Background(), glm::vec4(0.0f));

    _host.Step(1);

    const Platform::Texture2D window = _renderer.ReadWindow(WindowSize);
    EXPECT_EQ(window.GetPixel(400, 300), glm::u8vec4(255, 0, 0, 255));
    // Widened to int before subtracting, since bytes would wrap: 50 - 51 would become 255. The
    // tolerance of 2 covers rounding, such as 0.9 x 255 = 229.5, and the gradient's small change
    // within the edge rows.
    const auto near = [](glm::u8vec4 actual, glm::u8vec4 expected) {
        return glm::all(
            glm::lessThanEqual(glm::abs(glm::ivec4(actual) - glm::ivec4(expected)), glm::ivec4(2)));
    };
    // Row 0 is the top of the window and row 599 the bottom; x = 5 keeps clear of the box in the
    // middle.
    EXPECT_TRUE(near(window.GetPixel(5, 0), {51, 102, 255, 255})) << "the sky's top";
    EXPECT_TRUE(near(window.GetPixel(5, 599), {229, 153, 51, 255})) << "its horizon";
}

} // namespace
