#include "Platform/Backends/Sdl/SdlPointerMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::SdlPointerMapping;

struct MappingCase {
    std::string Name;
    glm::ivec2 WindowPoints;
    glm::ivec2 DrawablePixels;
    glm::ivec2 RenderPixels;
    glm::vec2 Mouse;
    glm::vec2 Finger;
    glm::vec2 Expected;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Each row: a mouse position in window points and a finger position in fractions of the window
// that both lie on the same spot, and where that spot is in the game's pixels.
TEST(SdlPointerMapping, MouseAndFingerReachTheGameInThePixelsOfTheRenderingResolution) {
    const std::vector<MappingCase> cases = {
        {"plain window", {540, 960}, {540, 960}, {540, 960}, {135, 720}, {0.25f, 0.75f}, {135, 720}},
        {"high density", {540, 960}, {1080, 1920}, {1080, 1920}, {135, 720}, {0.25f, 0.75f}, {270, 1440}},
        {"high density at a lower resolution",
         {540, 960},
         {1080, 1920},
         {270, 480},
         {135, 720},
         {0.25f, 0.75f},
         {67.5f, 360}},
        {"full screen, scaled on each axis",
         {1920, 1080},
         {1920, 1080},
         {270, 480},
         {960, 270},
         {0.5f, 0.25f},
         {135, 120}},
        {"the far corner", {540, 960}, {1080, 1920}, {270, 480}, {540, 960}, {1.0f, 1.0f}, {270, 480}},
    };
    for (const MappingCase& row : cases) {
        const SdlPointerMapping mapping(row.WindowPoints, row.DrawablePixels, row.RenderPixels);
        ExpectNear(mapping.FromWindowPoints(row.Mouse), row.Expected, row.Name + ", mouse");
        ExpectNear(mapping.FromFinger(row.Finger), row.Expected, row.Name + ", finger");
    }
}

TEST(SdlPointerMapping, WindowPointsBecomeDrawablePixelsOfTheScreensDensity) {
    const SdlPointerMapping mapping({540, 960}, {1080, 1920}, {270, 480});
    ExpectNear(mapping.DrawableFromWindowPoints({100, 300}), {200, 600}, "twice the density");
}

// A minimised window has no size; nothing may divide by it.
TEST(SdlPointerMapping, AWindowWithoutSizeMapsToTheOrigin) {
    const SdlPointerMapping mapping({0, 0}, {0, 0}, {270, 480});
    ExpectNear(mapping.FromWindowPoints({10, 10}), {0, 0}, "mouse");
    ExpectNear(mapping.FromFinger({0.5f, 0.5f}), {0, 0}, "finger");
}

} // namespace
