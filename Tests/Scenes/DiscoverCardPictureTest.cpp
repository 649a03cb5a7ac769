#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Backends/Sdl/SdlBackendOptions.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/HostOptions.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/SC/C.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameAssets.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using GameOnTheWindow::SteppedClock;

// The share of a row of the picture, between two fractions of its width, whose pixels are near
// `colour` (each channel within 24).
double ShareNear(const Platform::Texture2D& picture, int y, double from, double to, glm::ivec3 colour) {
    const int begin = static_cast<int>(from * picture.Width());
    const int end = static_cast<int>(to * picture.Width());
    int near = 0;
    for (int x = begin; x < end; ++x) {
        const glm::ivec3 pixel = glm::ivec3(picture.GetPixel(x, y));
        const glm::ivec3 difference = glm::abs(pixel - colour);
        if (difference.x <= 24 && difference.y <= 24 && difference.z <= 24) {
            ++near;
        }
    }
    return static_cast<double>(near) / (end - begin);
}

// The card for level 5 over the board, drawn by the real renderer in a 540 x 960 window, kept as
// DiscoverCard.png among the test pictures to look at. The tree pictures change as the tree
// generator changes, so the check is the card's frame: the cream face across the middle, the
// dimmed board beside it, the green close button near its foot.
TEST(DiscoverCardPicture, TheCardShowsCentredOverTheDimmedBoard) {
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    SteppedClock& clock = game.Clock;
    Discover::Instance().ShowDiscoverCard(5);
    // Past its pop: the card as it stays.
    clock.Step(host, 45);
    const Platform::Texture2D picture = host.LastFrame();
    Gold::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "DiscoverCardBirch"));

    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    const glm::ivec3 cream{255, 250, 232};
    // Above the heading, the face spans the middle and the dimmed board lies to its sides.
    const int aboveHeading = static_cast<int>(0.193 * picture.Height());
    EXPECT_GT(ShareNear(picture, aboveHeading, 0.2, 0.8, cream), 0.9);
    EXPECT_EQ(ShareNear(picture, aboveHeading, 0.0, 0.08, cream), 0.0);
    // The close button, leaf green, across the middle of the card's foot.
    const int button = static_cast<int>(0.75 * picture.Height());
    EXPECT_GT(ShareNear(picture, button, 0.4, 0.6, {92, 173, 69}), 0.5);
}

} // namespace
