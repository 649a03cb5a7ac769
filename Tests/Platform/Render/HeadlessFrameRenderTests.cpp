#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"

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

    const RenderSurface& Screen() { return player.Backend().ScreenSurface(); }

    HeadlessPlayer player{HeadlessOptions{.ScreenWidth = 60, .ScreenHeight = 100}};
};

TEST_F(HeadlessFrameRenderTest, AFrameClearsTheScreenAndEachTargetToItsCamerasBackground) {
    MakeCamera("Main", {0, 0, 1, 1});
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
    ExpectFilled(store, {255, 128, 0, 255});
}

TEST_F(HeadlessFrameRenderTest, TheScreensPictureFollowsItsRenderingResolution) {
    MakeCamera("Main", {0, 1, 0, 1});
    player.Start();
    player.Step();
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
    camera.SetBackground({1, 1, 1, 1});
    store.SetClearMode(ClearMode::Nothing);
    store.SetBackground({1, 1, 1, 1});
    player.Step();

    ExpectFilled(Capture(Screen()), {255, 0, 0, 255});
    ExpectFilled(Capture(picture->Surface()), {0, 0, 255, 255});
}

TEST_F(HeadlessFrameRenderTest, DisabledAndInactiveCamerasDoNotRender) {
    MakeCamera("Main", {0, 1, 0, 1});
    Camera& disabled = MakeCamera("Disabled", {1, 0, 0, 1});
    disabled.SetEnabled(false);
    Camera& hidden = MakeCamera("Hidden", {1, 1, 1, 1});
    hidden.GameObject().SetActive(false);
    player.Start();
    player.Step();

    ExpectFilled(Capture(Screen()), {0, 255, 0, 255});
}

TEST_F(HeadlessFrameRenderTest, WithoutACameraTheScreenIsTransparentBlackAtItsSize) {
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
