#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Texture2D.h"
#include "Tests/Scenes/GameOnTheWindow.h"

#include <gtest/gtest.h>

namespace {

// The game in its desktop window of 540 x 960: it renders at 405 x 720, stays a window although
// it asked for full screen, and what --screenshot writes is the window as the player sees it.
TEST(DisplayOnTheWindow, TheGameRendersLowerInAWindowThatStaysAWindow) {
    GameOnTheWindow::StartedGame game;
    auto& backend = static_cast<Platform::SdlBackend&>(game.Host->Backend());
    const Platform::Screen& screen = game.Host->Screen();

    EXPECT_EQ(glm::ivec2(screen.RenderWidth(), screen.RenderHeight()), glm::ivec2(405, 720));
    EXPECT_EQ(screen.TargetFrameRate(), 30);
    game.Clock.Step(*game.Host, 2);
    EXPECT_FALSE(backend.FullScreen());

    const Platform::Texture2D shot = game.Host->LastFrame();
    EXPECT_EQ(glm::ivec2(shot.Width(), shot.Height()), backend.DrawableSize());
    EXPECT_EQ(glm::ivec2(shot.Width(), shot.Height()), glm::ivec2(540, 960));
}

} // namespace
