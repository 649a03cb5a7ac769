#include "Platform/Core/GameObject.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// What a rendering resolution below the screen's changes for a headless run: a script's raw points
// are screen pixels and reach the game in the picture's, and the last frame is the screen's size.
namespace ScriptingTests {
namespace {

using Kind = Platform::PlatformEvent::Kind;
using ::testing::ElementsAre;

TEST(LoweredResolution, AScriptsRawPointIsScaledFromTheScreensPixelsToThePictures) {
    ScriptedHost run("at 1 press 540 1260\nat 2 move 1080 1920\nat 3 release 0 0\n");
    run.Scene().Screen().SetResolution(540, 960, false);
    run.runner.Run(5);
    EXPECT_THAT(run.seen, ElementsAre(SeenEvent{1, Kind::PointerDown, {270, 630}},
                                      SeenEvent{2, Kind::PointerMove, {540, 960}},
                                      SeenEvent{3, Kind::PointerUp, {0, 0}}));
}

TEST(LoweredResolution, AtTheScreensOwnResolutionARawPointIsTakenAsWritten) {
    ScriptedHost run("at 1 press 10.5 20\n");
    run.runner.Run(3);
    EXPECT_THAT(run.seen, ElementsAre(SeenEvent{1, Kind::PointerDown, {10.5f, 20}}));
}

// --screenshot of a headless run: the picture the screen would show, at the screen's size.
TEST(LoweredResolution, TheLastFrameIsScaledUpToTheScreensSize) {
    Platform::HeadlessPlayer player(Platform::HeadlessOptions{.ScreenWidth = 90, .ScreenHeight = 160});
    auto& camera = player.Scene().CreateObject("Camera").AddComponent<Platform::Camera>();
    camera.SetBackground({0.0f, 1.0f, 0.0f, 1.0f});
    player.Start();
    player.Screen().SetResolution(45, 80, false);
    player.Step(1);

    ASSERT_EQ(player.Backend().ScreenSurface().Width(), 45);
    const Platform::Texture2D frame = player.Host().LastFrame();
    EXPECT_EQ(frame.Width(), 90);
    EXPECT_EQ(frame.Height(), 160);
    EXPECT_EQ(frame.GetPixel(0, 0), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(frame.GetPixel(89, 159), glm::u8vec4(0, 255, 0, 255));
}

} // namespace
} // namespace ScriptingTests
