/*
 * Runs frames of a headless player and reads back the pixels its cameras leave on the screen and
 * in render textures. The tests make cameras in the player's scene, start the player, step it once
 * for each frame, then copy a surface into a Texture2D and compare it pixel by pixel. The order
 * matters: the screen's surface cannot be had before the first frame, and a change to a camera or
 * to the resolution shows in the picture of the next step.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Platform {
namespace {

using Bytes = glm::u8vec4;

// A capture of the whole surface, as a game would take it after a frame.
Texture2D Capture(const RenderSurface& surface) {
    Texture2D capture(surface.Width(), surface.Height());
    capture.ReadPixels(surface, {0, 0, surface.Width(), surface.Height()});
    return capture;
}

// Stops at the first wrong pixel, so a picture of the wrong colour gives one failure rather than
// thousands. ASSERT_EQ returns from this helper alone; the calling test goes on.
void ExpectFilled(const Texture2D& capture, const Bytes& colour) {
    for (int y = 0; y < capture.Height(); ++y) {
        for (int x = 0; x < capture.Width(); ++x) {
            ASSERT_EQ(capture.GetPixel(x, y), colour) << "at " << x << ", " << y;
        }
    }
}

// The frames of a headless player render: every enabled camera clears its picture.
class HeadlessFrameRenderTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const char* name, const glm::vec4& background) {
        Camera& camera = player.Scene().CreateObject(name).AddComponent<Camera>();
        camera.SetBackground(background);
        return camera;
    }

    // Throws GameError until a frame has run, so call it after Start and Step.
    const RenderSurface& Screen() { return player.Backend().ScreenSurface(); }

    HeadlessPlayer player{HeadlessOptions{.ScreenWidth = 60, .ScreenHeight = 100}};
};

TEST_F(HeadlessFrameRenderTest, AFrameClearsTheScreenAndEachTargetToItsCamerasBackground) {
    MakeCamera("Main", {0, 0, 1, 1});
    // The size differs from the screen's 60 x 100, so a target cleared at the screen's size would
    // be noticed.
    auto picture = std::make_shared<RenderTexture>(32, 24, 24);
    MakeCamera("Store", {1, 0.5f, 0, 1}).SetTarget(picture);
    player.Start();
    player.Step();

    const Texture2D screen = Capture(Screen());
    EXPECT_EQ(screen.Width(), 60);
    EXPECT_EQ(screen.Height(), 100);
    ExpectFilled(screen, {0, 0, 255, 255});
    const Texture2D store = Capture(picture->Surface());
    EXPECT_EQ(store.Width(), 32);
    EXPECT_EQ(store.Height(), 24);
    // A channel is scaled by 255 and rounded: 0.5 gives 127.5, stored as 128.
    ExpectFilled(store, {255, 128, 0, 255});
}

TEST_F(HeadlessFrameRenderTest, TheScreensPictureFollowsItsRenderingResolution) {
    MakeCamera("Main", {0, 1, 0, 1});
    player.Start();
    player.Step();
    // The first frame has already drawn at 60 x 100, so the next one has to replace the picture by
    // one of the new size.
    player.Screen().SetResolution(30, 50, false);
    player.Step();

    const Texture2D screen = Capture(Screen());
    EXPECT_EQ(screen.Width(), 30);
    EXPECT_EQ(screen.Height(), 50);
    ExpectFilled(screen, {0, 255, 0, 255});
}

TEST_F(HeadlessFrameRenderTest, ACameraThatClearsNothingLeavesThePreviousFramesPixels) {
    Camera& camera = MakeCamera("Main", {1, 0, 0, 1});
    auto picture = std::make_shared<RenderTexture>(8, 8, 0);
    Camera& store = MakeCamera("Store", {0, 0, 1, 1});
    store.SetTarget(picture);
    player.Start();
    player.Step();

    camera.SetClearMode(ClearMode::Nothing);
    // White is in neither expected picture, so a clear that still happened would show on the
    // screen or in the target.
    camera.SetBackground({1, 1, 1, 1});
    store.SetClearMode(ClearMode::Nothing);
    store.SetBackground({1, 1, 1, 1});
    player.Step();

    ExpectFilled(Capture(Screen()), {255, 0, 0, 255});
    ExpectFilled(Capture(picture->Surface()), {0, 0, 255, 255});
}

TEST_F(HeadlessFrameRenderTest, DisabledAndInactiveCamerasDoNotRender) {
    MakeCamera("Main", {0, 1, 0, 1});
    // Red or white on the screen would show that one of these two cameras had rendered; both aim
    // at the same screen as the green one.
    Camera& disabled = MakeCamera("Disabled", {1, 0, 0, 1});
    disabled.SetEnabled(false);
    Camera& hidden = MakeCamera("Hidden", {1, 1, 1, 1});
    hidden.GameObject().SetActive(false);
    player.Start();
    player.Step();

    ExpectFilled(Capture(Screen()), {0, 255, 0, 255});
}

// The headless picture has the same rows as the GL sky; a transparent background, as a capture
// leaves it, plays no part.
TEST_F(HeadlessFrameRenderTest, ASkyCameraFillsEachRowWithItsShareOfTheGradient) {
    const glm::vec4 top{0.2f, 0.4f, 1.0f, 1.0f};
    const glm::vec4 horizon{0.9f, 0.6f, 0.2f, 0.5f};
    Camera& camera = MakeCamera("Main", {0, 0, 0, 0});
    camera.SetClearMode(ClearMode::Sky);
    camera.SetSkyTop(top);
    camera.SetSkyHorizon(horizon);
    auto picture = std::make_shared<RenderTexture>(8, 4, 0);
    Camera& store = MakeCamera("Store", {0, 0, 0, 0});
    store.SetClearMode(ClearMode::Sky);
    store.SetTarget(picture);
    player.Start();
    player.Step();

    const Texture2D screen = Capture(Screen());
    // The share of the horizon colour is taken at the row's middle, (y + 0.5) / height. For row 0
    // of 100 it is 0.005: red is 0.2 + 0.7 * 0.005 = 0.2035, times 255 is 51.9, stored as 52.
    // Alpha blends in the same way, from 1 towards 0.5.
    EXPECT_EQ(screen.GetPixel(0, 0), Bytes(52, 102, 254, 254)) << "the top row's middle, 1/200 down";
    EXPECT_EQ(screen.GetPixel(59, 99), Bytes(229, 153, 52, 128)) << "the bottom row's";
    // Row 50 lies just below the centre, at 50.5 / 100 = 0.505, so red is 0.5535 * 255 = 141.1 and
    // not the exact half's 140.25.
    EXPECT_EQ(screen.GetPixel(30, 50), Bytes(141, 128, 152, 191)) << "the middle of the picture";
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 1; x < screen.Width(); ++x) {
            ASSERT_EQ(screen.GetPixel(x, y), screen.GetPixel(0, y)) << "at " << x << ", " << y;
        }
    }
    const Texture2D storePicture = Capture(picture->Surface());
    // No sky colours were set on this camera, so the comparison rests on the default sky, whose
    // red grows towards the horizon.
    EXPECT_LT(storePicture.GetPixel(0, 0).x, storePicture.GetPixel(0, 3).x)
        << "the camera's own sky, top down";
}

TEST_F(HeadlessFrameRenderTest, WithoutACameraTheScreenIsTransparentBlackAtItsSize) {
    // No frame has been run yet, so there is no picture to hand out.
    EXPECT_THROW(Screen(), GameError);
    player.Start();
    player.Step();

    const Texture2D screen = Capture(Screen());
    EXPECT_EQ(screen.Width(), 60);
    EXPECT_EQ(screen.Height(), 100);
    ExpectFilled(screen, {0, 0, 0, 0});
}

} // namespace
} // namespace Platform
