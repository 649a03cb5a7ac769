#include "Platform/Core/LogCapture.h"
#include "Platform/Render/ColourByte.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Render/GlRenderTarget.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/VerticalGradient.h"
#include "Tests/Platform/Render/GlStage.h"
#include "Tests/Support/GlErrorLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace GroveTests {
namespace {

using Bytes = glm::u8vec4;
using Platform::ClearMode;

// Colours that run different ways down the picture in each channel, so that a gradient drawn upside
// down or flat shows.
const glm::vec4 Top{0.2f, 0.4f, 1.0f, 1.0f};
const glm::vec4 Horizon{0.9f, 0.6f, 0.2f, 1.0f};
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 TransparentBlack{0.0f};
constexpr int Tolerance = 2;

Bytes ToBytes(const glm::vec4& colour) {
    return {Platform::ColourByte(colour.x), Platform::ColourByte(colour.y), Platform::ColourByte(colour.z),
            Platform::ColourByte(colour.w)};
}

::testing::AssertionResult Near(const Bytes& actual, const Bytes& expected, int tolerance = Tolerance) {
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual.x) << ", " << int(actual.y) << ", " << int(actual.z) << ", "
                   << int(actual.w) << ") is not (" << int(expected.x) << ", " << int(expected.y) << ", "
                   << int(expected.z) << ", " << int(expected.w) << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Every row is one colour, the top row near `top`, the bottom one near `horizon`, each row that
// the gradient's middle gives it, and every channel runs one way only from the top down.
::testing::AssertionResult IsSky(const Platform::Texture2D& picture, const glm::vec4& top,
                                 const glm::vec4& horizon) {
    const int height = picture.Height();
    if (auto near = Near(picture.GetPixel(0, 0), ToBytes(top), 3); !near) {
        return near << " in the top row";
    }
    if (auto near = Near(picture.GetPixel(0, height - 1), ToBytes(horizon), 3); !near) {
        return near << " in the bottom row";
    }
    for (int y = 0; y < height; ++y) {
        const Bytes expected = ToBytes(Platform::VerticalGradient(top, horizon, y, height));
        for (int x = 0; x < picture.Width(); ++x) {
            if (auto near = Near(picture.GetPixel(x, y), expected); !near) {
                return near << " at " << x << ", " << y;
            }
        }
        if (y == 0) {
            continue;
        }
        const Bytes above = picture.GetPixel(0, y - 1);
        const Bytes here = picture.GetPixel(0, y);
        for (int c = 0; c < 4; ++c) {
            const bool wrongWay = top[c] < horizon[c] ? here[c] < above[c] : here[c] > above[c];
            if (wrongWay) {
                return ::testing::AssertionFailure() << "channel " << c << " turns back at row " << y;
            }
        }
    }
    const Bytes middle = picture.GetPixel(0, height / 2);
    for (int c = 0; c < 3; ++c) {
        const int low = std::min(ToBytes(top)[c], ToBytes(horizon)[c]);
        const int high = std::max(ToBytes(top)[c], ToBytes(horizon)[c]);
        if (middle[c] <= low || middle[c] >= high) {
            return ::testing::AssertionFailure()
                   << "the middle row's channel " << c << " is not between the ends";
        }
    }
    return ::testing::AssertionSuccess();
}

Platform::Camera& MakeSkyCamera(GlStage& stage, const glm::vec4& background = Red) {
    Platform::Camera& camera = stage.MakeCamera(background);
    camera.SetClearMode(ClearMode::Sky);
    camera.SetSkyTop(Top);
    camera.SetSkyHorizon(Horizon);
    return camera;
}

// A tall screen, so that the rows differ from one another, multisampled as the game draws.
class GlSkyTest : public ::testing::Test {
protected:
    GlStage stage{{24, 64}};
};

TEST_F(GlSkyTest, TheScreenRunsFromTheTopColourDownToTheHorizonWithTheSceneInFront) {
    MakeSkyCamera(stage);
    stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {0.2f, 0.2f, 0.2f}, Red);
    stage.Draw();
    Platform::Texture2D picture = Capture(stage.renderer->ScreenSurface());
    EXPECT_TRUE(Near(picture.GetPixel(12, 32), ToBytes(Red))) << "the scene is drawn over the sky";

    stage.Scene().Find("Mesh")->SetActive(false);
    stage.Draw();
    picture = Capture(stage.renderer->ScreenSurface());
    EXPECT_TRUE(IsSky(picture, Top, Horizon));
    EXPECT_EQ(stage.renderer->LastFrameStats().DrawCalls, 1) << "one triangle";
}

TEST_F(GlSkyTest, ACameraIntoARenderTextureDrawsItsSkyBehindItsScene) {
    auto texture = std::make_shared<Platform::RenderTexture>(16, 40, 24);
    MakeSkyCamera(stage).SetTarget(texture);
    stage.MakeCamera(Red);
    stage.Draw();
    EXPECT_TRUE(IsSky(Capture(texture->Surface()), Top, Horizon));

    stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {0.2f, 0.2f, 0.2f}, Red);
    stage.Draw();
    const Platform::Texture2D picture = Capture(texture->Surface());
    EXPECT_TRUE(Near(picture.GetPixel(8, 20), ToBytes(Red)));
    EXPECT_TRUE(Near(picture.GetPixel(0, 0), ToBytes(Top), 3));
}

// A capture borrows the camera as Capture does: its own target, a solid transparent clear; then it
// gives back the target and the clear mode but leaves the background transparent black.
TEST_F(GlSkyTest, AfterACaptureThatLeftTheBackgroundTransparentTheSkyIsDrawnAgain) {
    Platform::Camera& camera = MakeSkyCamera(stage);
    auto shot = std::make_shared<Platform::RenderTexture>(24, 64, 24);
    camera.SetTarget(shot);
    camera.SetClearMode(ClearMode::SolidColour);
    camera.SetBackground(TransparentBlack);
    camera.Render();
    EXPECT_TRUE(Near(Capture(shot->Surface()).GetPixel(0, 0), {0, 0, 0, 0})) << "the capture's own clear";
    camera.SetTarget(nullptr);
    camera.SetClearMode(ClearMode::Sky);

    stage.Draw();
    EXPECT_EQ(camera.Background(), TransparentBlack);
    EXPECT_TRUE(IsSky(Capture(stage.renderer->ScreenSurface()), Top, Horizon));
}

TEST_F(GlSkyTest, KeepsTheSkysTransparencyAndLeavesTheStateTheSceneNeeds) {
    const glm::vec4 clearTop{0.0f, 0.3f, 1.0f, 0.0f};
    const glm::vec4 clearHorizon{1.0f, 0.7f, 0.0f, 1.0f};
    Platform::Camera& camera = MakeSkyCamera(stage);
    camera.SetSkyTop(clearTop);
    camera.SetSkyHorizon(clearHorizon);
    // The interface's drawing before leaves blending and a scissor on; the sky must not blend.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    stage.Draw();
    EXPECT_TRUE(IsSky(Capture(stage.renderer->ScreenSurface()), clearTop, clearHorizon));
}

// Every kind of surface, cleared outside a camera's pass, holds the gradient that a camera's sky
// draws: the headless path's pictures match the GL ones.
struct SurfaceCase {
    const char* Name;
    int Samples;
};

void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.Name;
}

class SurfaceGradientTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceGradientTest, ClearsToTheSameRowsAsTheSky) {
    GlStage stage{{24, 64}};
    const Platform::LogCapture log;
    Platform::GlErrorCheck errors;
    std::unique_ptr<Platform::RenderSurface> surface;
    if (GetParam().Samples < 0) {
        surface = std::make_unique<Platform::CpuRenderSurface>(24, 64);
    } else {
        surface = std::make_unique<Platform::GlRenderTarget>(24, 64, 24, GetParam().Samples, errors);
    }
    surface->Clear(Red);
    surface->ClearVertical(Top, Horizon);
    EXPECT_TRUE(IsSky(Capture(*surface), Top, Horizon));
    EXPECT_TRUE(NoGlErrorLogged(log));
}

INSTANTIATE_TEST_SUITE_P(EachSurface, SurfaceGradientTest,
                         ::testing::Values(SurfaceCase{"InMemory", -1}, SurfaceCase{"Gl", 0},
                                           SurfaceCase{"GlMultisampled", 4}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace GroveTests
