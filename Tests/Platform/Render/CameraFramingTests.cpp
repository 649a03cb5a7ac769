/*
 * Checks that a tilted camera is placed so that a box fills the picture up to its margins,
 * whatever the screen's shape. The fixture builds a camera and its framing component on one
 * object; a test sets the screen size, steps the player one frame, then projects the box's corners
 * back to pixels and measures how far they reach. The measure uses the camera's own projection, so
 * it does not repeat the framing's arithmetic. A separate test covers an object that has no
 * camera.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/CameraFraming.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace Platform {
namespace {

struct Framed {
    // The largest share of the half-width and half-height that a corner of the box reaches.
    float Width = 0.0f;
    float Height = 0.0f;
};

struct ScreenSize {
    int Width;
    int Height;
};

// "540x960"
void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.Width << "x" << size.Height;
}

class CameraFramingTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    // The camera is tilted 50 degrees about x, so the box's near and far corners project
    // differently and each corner has to be measured.
    CameraFramingTest() {
        GameObject& object = player.Scene().CreateObject("Main Camera");
        object.SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        camera = &object.AddComponent<Camera>();
        framing = &object.AddComponent<CameraFraming>();
        // The board: 25 slots one unit apart, the island around them, the tallest tree on it.
        framing->Centre = {2.0f, 0.0f, 2.0f};
        framing->Size = {5.8f, 1.9f, 5.8f};
        // Shares of the picture left free: 0.05 allows a reach of 0.95 across and 0.3 a reach of
        // 0.70 upwards, the limits tested below.
        framing->Margin = {0.05f, 0.3f};
    }

    Framed Reach() const {
        Framed reach;
        const glm::vec2 size = camera->PixelSize();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the index picks a side on one axis: corner 5, binary 101, is (+1, -1,
            // +1).
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 point = camera->WorldToScreenPoint(framing->Centre + sign * framing->Size * 0.5f);
            // Maps pixels to -1..1 from the picture's centre: x = 513 of 540 gives 0.9. The
            // absolute value makes either edge count alike.
            reach.Width = std::max(reach.Width, std::abs(point.x / size.x * 2.0f - 1.0f));
            reach.Height = std::max(reach.Height, std::abs(point.y / size.y * 2.0f - 1.0f));
        }
        return reach;
    }

    // The box lies within the margins and touches one of them: as large as it can be.
    void ExpectFramedTightly() const {
        const Framed reach = Reach();
        EXPECT_LE(reach.Width, 0.95f + 1e-4f);
        EXPECT_LE(reach.Height, 0.70f + 1e-4f);
        // One margin touched is enough, since the box and the picture seldom have the same
        // proportions.
        EXPECT_TRUE(std::abs(reach.Width - 0.95f) < 1e-3f || std::abs(reach.Height - 0.70f) < 1e-3f)
            << "the box reaches " << reach.Width << " of the width and " << reach.Height << " of the height";
    }

    // Owns the scene that holds both components, so the pointers below are valid only while it
    // lives.
    HeadlessPlayer player{HeadlessOptions{.ScreenWidth = 540, .ScreenHeight = 960}};
    Camera* camera = nullptr;
    CameraFraming* framing = nullptr;
};

TEST_P(CameraFramingTest, TheWholeBoxFillsThePictureWithinItsMarginsOnEveryScreen) {
    player.Scene().Screen().SetSize(GetParam().Width, GetParam().Height);
    player.Start();
    player.Step(1);
    ExpectFramedTightly();
}

// The name generator goes through PrintTo, so its text must hold only characters allowed in a test
// name.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFramingTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                           ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{1000, 1000}),
                         ::testing::PrintToStringParamName());

TEST_F(CameraFramingTest, AWindowThatTurnsWideIsFramedAgainAtTheNextFrame) {
    player.Start();
    player.Step(1);
    // Kept before the resize, because the next step changes the distance.
    const float tall = framing->Distance();
    player.Scene().Screen().SetSize(1280, 720);
    player.Step(1);
    ExpectFramedTightly();
    // A wide picture holds the board's width easily: the camera comes closer.
    EXPECT_LT(framing->Distance(), tall);
}

TEST(CameraFraming, WithoutACameraOnItsObjectItSaysWhatItNeeds) {
    HeadlessPlayer player(HeadlessOptions{});
    auto& framing = player.Scene().CreateObject("Board").AddComponent<CameraFraming>();
    // Called directly, without starting the player, so the exception reaches the test.
    EXPECT_THROW(framing.Frame(), GameError);
}

} // namespace
} // namespace Platform
