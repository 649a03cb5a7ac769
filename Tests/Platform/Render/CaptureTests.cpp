/*
 * Checks the path from a camera to pixels read back on the CPU: clearing the screen or a target,
 * copying a rectangle into a texture, and writing it as a PNG. The fixture wires a screen, a scene
 * and a headless renderer by hand, and its tests pass cameras to that renderer; the later tests
 * call Render on the camera itself, which depends on the renderer its scene was given. Scenes hold
 * no meshes, so the expected picture is the background colour alone. Pictures are mostly compared
 * through one helper that captures a whole surface.
 */
#include "Platform/Assets/PngReader.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/HeadlessRenderer.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Platform {
namespace {

using Bytes = glm::u8vec4;

// Every pixel of a capture of the whole surface, compared with one colour.
void ExpectFilled(const RenderSurface& surface, const Bytes& colour) {
    // The capture has the surface's own size, so a surface of the wrong size is not noticed here;
    // tests that care check it first. The fatal assertion leaves this helper at the first wrong
    // pixel, which avoids thousands of messages, but the calling test goes on.
    Texture2D capture(surface.Width(), surface.Height());
    capture.ReadPixels(surface, {0, 0, surface.Width(), surface.Height()});
    for (int y = 0; y < capture.Height(); ++y) {
        for (int x = 0; x < capture.Width(); ++x) {
            ASSERT_EQ(capture.GetPixel(x, y), colour) << "at " << x << ", " << y;
        }
    }
}

class CaptureTest : public ::testing::Test {
protected:
    // Cameras made in this scene get their screen from here, so it must run before a test renders.
    void SetUp() override { scene.SetServices({.Screen = &screen}); }

    Camera& MakeCamera(const glm::vec4& background) {
        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.SetBackground(background);
        return camera;
    }

    // The order matters: the screen is built from the time and the renderer from the screen, and
    // members are destroyed in reverse.
    Time time;
    Screen screen{time, 54, 96};
    Scene scene;
    HeadlessRenderer renderer{screen};
};

TEST_F(CaptureTest, ACameraClearsTheScreenToItsBackgroundAtTheRenderingResolution) {
    Camera& camera = MakeCamera({1, 0.5f, 0, 1});
    renderer.Render(camera);
    EXPECT_EQ(renderer.ScreenSurface().Width(), 54);
    EXPECT_EQ(renderer.ScreenSurface().Height(), 96);
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, stored as 128.
    ExpectFilled(renderer.ScreenSurface(), {255, 128, 0, 255});

    // The surface takes the new resolution by the next render, with no new renderer needed.
    screen.SetResolution(27, 48, false);
    renderer.Render(camera);
    EXPECT_EQ(renderer.ScreenSurface().Width(), 27);
    EXPECT_EQ(renderer.ScreenSurface().Height(), 48);
    ExpectFilled(renderer.ScreenSurface(), {255, 128, 0, 255});
}

TEST_F(CaptureTest, ACameraThatClearsNothingKeepsThePictureUnderIt) {
    Camera& sky = MakeCamera({0, 0, 1, 1});
    Camera& overlay = MakeCamera({1, 0, 0, 1});
    overlay.SetClearMode(ClearMode::Nothing);
    // The overlay comes after the sky, so its red would cover the blue if it cleared.
    Camera* const cameras[] = {&sky, &overlay};
    renderer.Render(cameras);
    ExpectFilled(renderer.ScreenSurface(), {0, 0, 255, 255});
}

TEST_F(CaptureTest, OnlyEnabledCamerasOfActiveObjectsRender) {
    Camera& first = MakeCamera({0, 1, 0, 1});
    Camera& disabled = MakeCamera({1, 0, 0, 1});
    disabled.SetEnabled(false);
    Camera& hidden = MakeCamera({1, 1, 1, 1});
    hidden.GameObject().SetActive(false);
    // The cameras that must not render come last, so either would overwrite the green if it did.
    Camera* const cameras[] = {&first, &disabled, &hidden};
    renderer.Render(cameras);
    ExpectFilled(renderer.ScreenSurface(), {0, 255, 0, 255});
}

TEST_F(CaptureTest, ACameraWithATargetFillsTheTargetNotTheScreen) {
    Camera& screenCamera = MakeCamera({0, 0, 0, 1});
    // Fills the screen with black first, so that a later change to it by the other camera would
    // show.
    renderer.Render(screenCamera);
    Camera& camera = MakeCamera({0.2f, 0.4f, 0.6f, 0});
    auto target = std::make_shared<RenderTexture>(16, 8, 16);
    camera.SetTarget(target);
    renderer.Render(camera);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. The colour survives an alpha of 0, so it is
    // stored without premultiplying.
    ExpectFilled(target->Surface(), {51, 102, 153, 0});
    ExpectFilled(renderer.ScreenSurface(), {0, 0, 0, 255});

    Texture2D capture(4, 4);
    // The rectangle is the target's last corner, 14 + 2 = 16 and 6 + 2 = 8, so it just fits.
    // Placed at (1, 2), it fills x 1 to 2 and y 2 to 3; pixels outside keep the zeros a new
    // texture starts with.
    capture.ReadPixels(target->Surface(), {14, 6, 2, 2}, 1, 2);
    EXPECT_EQ(capture.GetPixel(0, 0), Bytes(0, 0, 0, 0));
    EXPECT_EQ(capture.GetPixel(1, 2), Bytes(51, 102, 153, 0));
    EXPECT_EQ(capture.GetPixel(2, 3), Bytes(51, 102, 153, 0));
    EXPECT_EQ(capture.GetPixel(3, 3), Bytes(0, 0, 0, 0));
}

TEST(Capture, RefusesRectanglesOutsideEitherPicture) {
    CpuRenderSurface surface(8, 8);
    Texture2D capture(4, 4);
    // In the source 6 + 4 = 10 passes the width of 8; two lines down, in the destination, 3 + 2 =
    // 5 passes the width of 4. An empty rectangle is refused too.
    EXPECT_THROW(capture.ReadPixels(surface, {6, 0, 4, 4}), std::out_of_range);
    EXPECT_THROW(capture.ReadPixels(surface, {-1, 0, 2, 2}), std::out_of_range);
    EXPECT_THROW(capture.ReadPixels(surface, {0, 0, 2, 2}, 3, 0), std::out_of_range);
    EXPECT_THROW(capture.ReadPixels(surface, {0, 0, 0, 2}), std::out_of_range);
    EXPECT_THROW(capture.GetPixel(4, 0), std::out_of_range);
    EXPECT_THROW(capture.SetPixel(0, -1, {}), std::out_of_range);
    // Bad sizes and depths fail on construction with invalid_argument, unlike the out_of_range of
    // a bad position.
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(RenderTexture(16, 16, 8), std::invalid_argument);
    EXPECT_THROW(RenderTexture(Screen::MaxDimension + 1, 16, 24), std::invalid_argument);
}

TEST(Capture, APngDecodesBackToTheSamePixels) {
    // Rows and columns differ, and alpha varies, so a flipped, transposed or premultiplied picture
    // shows.
    Texture2D picture(7, 5);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // The largest values are 216, 240 and 94, and alpha falls from 255 to 63, so each fits
            // a byte without wrapping.
            picture.SetPixel(x, y, Bytes(x * 36, y * 60, (x * 7 + y * 13) % 256, 255 - x * y * 8));
        }
    }
    TempFolder folder;
    const auto file = folder / "capture.png";
    picture.WritePng(file);
    const auto decoded = PngReader::Read(file, "capture.png", "capture", true);
    ASSERT_EQ(decoded->Width(), 7);
    ASSERT_EQ(decoded->Height(), 5);
    // Copied to vectors so that one comparison covers both length and content.
    const std::vector<std::uint8_t> expected(picture.Pixels().begin(), picture.Pixels().end());
    const std::vector<std::uint8_t> actual(decoded->Pixels().begin(), decoded->Pixels().end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(picture.EncodePng().size(), std::filesystem::file_size(file));
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

// A capture in the middle of a frame: the game makes a target, renders its camera into it at once
// through the scene's renderer, and reads it back.
TEST(CameraRender, DrawsIntoANewTargetAtOnceThroughTheScenesRenderer) {
    HeadlessPlayer player(HeadlessOptions{.ScreenWidth = 54, .ScreenHeight = 96});
    Camera& camera = player.Scene().CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackground({0, 0, 0, 0});
    camera.SetTarget(std::make_shared<RenderTexture>(12, 8, 32));
    camera.Render();
    ExpectFilled(camera.Target()->Surface(), {0, 0, 0, 0});

    camera.SetBackground({0, 1, 0, 1});
    // Without a target the camera draws to the screen again, here the player's own surface.
    camera.SetTarget(nullptr);
    camera.Render();
    ExpectFilled(player.Backend().ScreenSurface(), {0, 255, 0, 255});
}

TEST(CameraRender, ASceneThatDrawsNothingSaysWhichCameraCouldNotRender) {
    Time time;
    Screen screen{time, 54, 96};
    Scene scene;
    // Only the screen is provided; the renderer is left out on purpose to provoke the error.
    scene.SetServices({.Screen = &screen});
    Camera& camera = scene.CreateObject("CaptureCamera").AddComponent<Camera>();
    // Caught by hand, not with EXPECT_THROW, because the message must name the camera's object.
    try {
        camera.Render();
        FAIL() << "a scene without a renderer rendered";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "The camera of CaptureCamera cannot render: this scene draws nothing");
    }
}

} // namespace
} // namespace Platform
