/*
 * Checks how the display set-up picks a rendering resolution from the window's size and the device
 * model, and how it keeps up when the window changes. Each test builds a headless player through
 * SpecsOnScreen, which has already started it, and then compares the screen's rendering size with
 * the expected one. The table covers the choice made at the start; the single tests after it
 * resize the window, with the component alive or destroyed. No state is shared between tests, as
 * each has a player of its own.
 */
#include "Source/Action/Specs.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/Screen.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <glm/vec2.hpp>
#include <memory>
#include <ostream>
#include <string>

namespace {

// A headless host whose screen and device model are the case's, with the display set-up among
// the scene's objects; started, no frame yet.
class SpecsOnScreen {
public:
    // The model name is set before the component is created and the player started, so that the
    // set-up can't meet another name, whichever of the two steps reads it.
    SpecsOnScreen(glm::ivec2 screen, const std::string& model)
        : _player(Platform::HeadlessOptions{.ScreenWidth = screen.x, .ScreenHeight = screen.y}) {
        _player.Device().SetModelName(model);
        _player.Scene().CreateObject("Specs").AddComponent<Specs>();
        _player.Start();
    }

    Platform::HeadlessPlayer& Player() { return _player; }
    Platform::Screen& Screen() { return _player.Screen(); }
    // Asks the screen anew on each call, so a test can compare the values before and after a
    // resize.
    glm::ivec2 Rendering() { return {Screen().RenderWidth(), Screen().RenderHeight()}; }

private:
    Platform::HeadlessPlayer _player;
};

// Screen and Model go in; Rendering and Lowered are what must come out, Lowered also standing for
// the full screen request.
struct ResolutionCase {
    glm::ivec2 Screen;
    std::string Model;
    glm::ivec2 Rendering;
    bool Lowered;
};

// GoogleTest prints a failing parameter with this; without it the case would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const ResolutionCase& c) {
    return out << c.Screen.x << "x" << c.Screen.y << " \"" << c.Model << "\"";
}

// "1080x1920_AppleiPad81": the screen and the letters and digits of the model's name.
std::string ResolutionCaseName(const ::testing::TestParamInfo<ResolutionCase>& info) {
    // GoogleTest wants names that are unique and free of spaces and punctuation. The model is part
    // of the name because the same size appears with several models.
    std::string name = std::to_string(info.param.Screen.x) + "x" + std::to_string(info.param.Screen.y) + "_";
    for (const char c : info.param.Model) {
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    return name;
}

class SpecsResolution : public ::testing::TestWithParam<ResolutionCase> {};

// No frame is stepped here: the resolution must already be set when the player has started.
TEST_P(SpecsResolution, SetsThirtyFramesASecondAndLowersTallScreensKeepingTheirShape) {
    const ResolutionCase& c = GetParam();
    SpecsOnScreen specs(c.Screen, c.Model);

    EXPECT_EQ(specs.Screen().TargetFrameRate(), 30);
    EXPECT_EQ(specs.Rendering(), c.Rendering);
    EXPECT_EQ(specs.Screen().FullScreen(), c.Lowered) << "a lowered resolution asks for full screen";
    EXPECT_EQ(glm::ivec2(specs.Screen().Width(), specs.Screen().Height()), c.Screen)
        << "the window keeps its size";
}

// The height is brought down to 720, or for the taller screens to 900, or 1000 when the model
// contains "iPad"; the width follows in proportion and loses its fraction. So 540x960 gives 540 *
// 720 / 960 = 405, and 720x1280 gives 506.25, thus 506, or 562.5, thus 562, on an iPad. At a
// height of 1080 the iPad gets 720 like the others, and at 719 nothing is lowered.
INSTANTIATE_TEST_SUITE_P(Screens, SpecsResolution,
                         ::testing::Values(ResolutionCase{{480, 640}, "Desktop", {480, 640}, false},
                                           ResolutionCase{{1280, 719}, "iPad Pro", {1280, 719}, false},
                                           ResolutionCase{{540, 960}, "Desktop", {405, 720}, true},
                                           ResolutionCase{{1080, 1080}, "iPad Air", {720, 720}, true},
                                           ResolutionCase{{1920, 1080}, "Desktop", {1280, 720}, true},
                                           ResolutionCase{{720, 1280}, "Pixel 7", {506, 900}, true},
                                           ResolutionCase{{720, 1280}, "iPad mini", {562, 1000}, true},
                                           ResolutionCase{{1440, 2560}, "Galaxy S7", {506, 900}, true},
                                           ResolutionCase{{1440, 2560}, "iPad", {562, 1000}, true},
                                           ResolutionCase{{1080, 1920}, "Desktop", {506, 900}, true},
                                           ResolutionCase{{1080, 1920}, "Apple iPad8,1", {562, 1000}, true},
                                           ResolutionCase{{1536, 2048}, "Desktop", {675, 900}, true},
                                           ResolutionCase{
                                               {1536, 2048}, "iPad (6th generation)", {750, 1000}, true},
                                           // The model's name is matched as written.
                                           ResolutionCase{{1536, 2048}, "IPAD", {675, 900}, true},
                                           ResolutionCase{{1536, 2048}, "ipad", {675, 900}, true},
                                           // A sliver keeps one column rather than none.
                                           ResolutionCase{{1, 2000}, "Desktop", {1, 900}, true}),
                         ResolutionCaseName);

// The picture keeps the window's shape when a desktop window is resized: it is fitted again by
// the same rule instead of being stretched.
TEST(Specs, FitsTheResolutionAgainWhenTheWindowChangesSize) {
    SpecsOnScreen specs({540, 960}, "Desktop");
    specs.Player().Step(1);

    specs.Screen().SetSize(1920, 1080);
    EXPECT_EQ(specs.Rendering(), glm::ivec2(1280, 720));

    // Fitted from the window's size and not from the 1280x720 just set: 1080 * 900 / 1920 =
    // 506.25, so 506.
    specs.Screen().SetSize(1080, 1920);
    EXPECT_EQ(specs.Rendering(), glm::ivec2(506, 900));

    // Below the rule's heights the window's own pixels again, following it from then on.
    specs.Screen().SetSize(400, 600);
    EXPECT_EQ(specs.Rendering(), glm::ivec2(400, 600));
    // A second small size tells following apart from a one-time copy: had 400x600 been set as a
    // fixed resolution, it would still be there now.
    specs.Screen().SetSize(300, 500);
    EXPECT_EQ(specs.Rendering(), glm::ivec2(300, 500));
}

// Both sizes lie below the heights at which the rule lowers, so the rendering size equals the
// window's and full screen is never asked for.
TEST(Specs, AScreenThatWasNeverLoweredKeepsFollowingTheWindowOnItsOwn) {
    SpecsOnScreen specs({480, 640}, "Desktop");
    specs.Screen().SetSize(500, 700);
    EXPECT_EQ(specs.Rendering(), glm::ivec2(500, 700));
    EXPECT_FALSE(specs.Screen().FullScreen());
}

TEST(Specs, StopsFollowingTheScreenOnceDestroyed) {
    SpecsOnScreen specs({540, 960}, "Desktop");
    Platform::Scene& scene = specs.Player().Scene();
    // The name must match the one SpecsOnScreen gave the object, since the result of Find is
    // dereferenced unchecked.
    scene.Destroy(*scene.Find("Specs"));
    // A frame passes before the resize, so the test doesn't ask for the component to let go within
    // the Destroy call itself.
    specs.Player().Step(1);

    specs.Screen().SetSize(1920, 1080);
    // 405x720 is the fit for the first window, 540x960; a component still listening would have
    // made it 1280x720.
    EXPECT_EQ(specs.Rendering(), glm::ivec2(405, 720)) << "the resolution set stays, nobody refits it";
}

} // namespace
