/*
 * Checks the sizes, full-screen flag and frame rate that Screen keeps, and when it reports a
 * change. The window size and the render size are followed separately: they are the same until a
 * resolution is set, and from then on the render size stands alone. Most tests build a Screen
 * directly on a Time, which holds the target frame rate; the last goes through a headless player
 * and a component instead.
 */
#include "Platform/Core/Component.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Screen.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Platform {
namespace {

TEST(Screen, RendersAtTheWindowSizeUntilAResolutionIsSet) {
    Time time;
    Screen screen(time, 1080, 1920);
    EXPECT_EQ(screen.RenderWidth(), 1080);
    EXPECT_EQ(screen.RenderHeight(), 1920);
    EXPECT_FALSE(screen.FullScreen());

    screen.SetSize(720, 1280);
    EXPECT_EQ(screen.RenderWidth(), 720);
    EXPECT_EQ(screen.RenderHeight(), 1280);
}

TEST(Screen, SetResolutionKeepsTheWindowSize) {
    Time time;
    Screen screen(time, 1080, 1920);
    screen.SetResolution(506, 900, true);
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_EQ(screen.Height(), 1920);
    EXPECT_EQ(screen.RenderWidth(), 506);
    EXPECT_EQ(screen.RenderHeight(), 900);
    EXPECT_TRUE(screen.FullScreen());

    // A later change of the window is scaled to, not followed.
    screen.SetSize(1440, 2560);
    EXPECT_EQ(screen.Width(), 1440);
    EXPECT_EQ(screen.RenderWidth(), 506);
    EXPECT_EQ(screen.RenderHeight(), 900);

    // A second call replaces the first, the full-screen flag included.
    screen.SetResolution(1280, 720, false);
    EXPECT_EQ(screen.RenderWidth(), 1280);
    EXPECT_FALSE(screen.FullScreen());
}

TEST(Screen, RefusesSizesNoTargetCanHave) {
    Time time;
    EXPECT_THROW(Screen(time, 0, 1920), std::invalid_argument);
    Screen screen(time, 1080, 1920);
    const int bad[][2] = {{0, 720}, {720, 0}, {-1, 720}, {720, -5}, {Screen::MaxDimension + 1, 720}};
    for (const auto& [width, height] : bad) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // The call asks for full screen, so the checks below also show that a refused call changes
        // nothing: the sizes are tested before the flag is written.
        EXPECT_THROW(screen.SetResolution(width, height, true), std::invalid_argument);
        EXPECT_THROW(screen.SetSize(width, height), std::invalid_argument);
        EXPECT_EQ(screen.Width(), 1080);
        EXPECT_EQ(screen.RenderHeight(), 1920);
        EXPECT_FALSE(screen.FullScreen());
    }
    // The limits themselves are allowed, MaxDimension on one side and 1 on the other.
    screen.SetResolution(Screen::MaxDimension, 1, false);
    EXPECT_EQ(screen.RenderWidth(), Screen::MaxDimension);
}

TEST(Screen, ChangedFiresOnlyWhenSomethingChanged) {
    Time time;
    Screen screen(time, 1080, 1920);
    int changes = 0;
    screen.Changed().AddListener([&] { ++changes; });

    screen.SetSize(1080, 1920);
    EXPECT_EQ(changes, 0);
    screen.SetSize(720, 1280);
    EXPECT_EQ(changes, 1);
    // The same as what is rendered already: nothing for the backend to do.
    screen.SetResolution(720, 1280, false);
    EXPECT_EQ(changes, 1);
    // The size stays the same; the flag alone counts as a change.
    screen.SetResolution(720, 1280, true);
    EXPECT_EQ(changes, 2);
    screen.SetResolution(405, 720, true);
    EXPECT_EQ(changes, 3);
    // The render size stays at 405 x 720 by now, but a new window size is still reported, since
    // the picture has to be scaled to it.
    screen.SetSize(1080, 1920);
    EXPECT_EQ(changes, 4);
}

TEST(Screen, TargetFrameRateIsTheSceneTimes) {
    Time time;
    Screen screen(time, 1080, 1920);
    // The rate is set on one object and read from the other, in both directions, so a copy kept in
    // Screen would fail here.
    time.SetTargetFrameRate(60);
    EXPECT_EQ(screen.TargetFrameRate(), 60);
    screen.SetTargetFrameRate(30);
    EXPECT_EQ(time.TargetFrameRate(), 30);

    EXPECT_THROW(screen.SetTargetFrameRate(0), std::invalid_argument);
    EXPECT_THROW(screen.SetTargetFrameRate(-1), std::invalid_argument);
    EXPECT_EQ(time.TargetFrameRate(), 30);
}

// Stands for the game's display set-up: it asks for its frame rate and resolution at creation.
class DisplaySetup : public ComponentOf<DisplaySetup> {
protected:
    void OnCreate() override {
        Screen& screen = Scene().Screen();
        screen.SetTargetFrameRate(25);
        // Halves the window size, not the render size, so running it again would give 540 x 960
        // once more and not a quarter.
        screen.SetResolution(screen.Width() / 2, screen.Height() / 2, true);
    }
};

TEST(Screen, AComponentReachesItThroughTheScene) {
    HeadlessOptions options;
    options.ScreenWidth = 1080;
    options.ScreenHeight = 1920;
    HeadlessPlayer player(options);
    Screen& screen = player.Screen();
    // The rate before the component is created, so the 25 found later can only come from its
    // OnCreate.
    EXPECT_EQ(screen.TargetFrameRate(), 30);

    player.Scene().CreateObject("Display").AddComponent<DisplaySetup>();
    player.Start();
    player.Step(3);

    EXPECT_EQ(player.Scene().Time().TargetFrameRate(), 25);
    EXPECT_EQ(screen.RenderWidth(), 540);
    EXPECT_EQ(screen.RenderHeight(), 960);
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_TRUE(screen.FullScreen());
    // The headless frame keeps its fixed length whatever rate is asked for.
    EXPECT_FLOAT_EQ(player.Scene().Time().DeltaTime(), 1.0f / 30.0f);
}

} // namespace
} // namespace Platform
