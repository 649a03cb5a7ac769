/*
 * Checks how a canvas's CSS size and a pixel ratio become whole pixels to draw, and how a pointer
 * position in CSS pixels becomes one in the game's. The sizes run through one parameterised test
 * over a table, where an empty optional means no usable size; the pointer tests build their
 * mappings directly.
 */
#include "Platform/Backends/Web/CanvasPointerMapping.h"
#include "Platform/Backends/Web/CanvasSize.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

// The canvas's pixels from its size on the page, and the pointer from CSS pixels to the game's.
namespace Platform {
namespace {

struct SizeCase {
    // Ends the generated test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string Name;
    glm::dvec2 Css;
    double Ratio;
    std::optional<glm::ivec2> Pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase.
void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.Name;
}

class CanvasPixels : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CanvasPixels, AreTheCssSizeTimesTheRatio) {
    EXPECT_EQ(CanvasSize::Pixels(GetParam().Css, GetParam().Ratio), GetParam().Pixels);
}

// Every ordered comparison with NaN is false, so a check like `ratio <= 0` alone would let it
// through.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 411 × 2.625 = 1078.875 becomes 1079. The limit holds per axis: 10000 × 3 is cut while 100 × 3
// stays 300. 0.2 × 2 = 0.4 rounds to 0, which counts as no size.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasPixels,
    ::testing::Values(SizeCase{"APhoneAtTwo", {360.0, 640.0}, 2.0, glm::ivec2{720, 1280}},
                      SizeCase{"ADesktopAtOne", {1280.0, 720.0}, 1.0, glm::ivec2{1280, 720}},
                      // A fractional ratio (a zoomed page, many Android phones) rounds to whole pixels.
                      SizeCase{"AFractionalRatioRounds", {411.0, 731.0}, 2.625, glm::ivec2{1079, 1919}},
                      SizeCase{"AFractionalCssSizeRounds", {360.4, 640.6}, 1.0, glm::ivec2{360, 641}},
                      SizeCase{"NoRatioCountsAsOne", {360.0, 640.0}, 0.0, glm::ivec2{360, 640}},
                      SizeCase{"ANaNRatioCountsAsOne", {360.0, 640.0}, NaN, glm::ivec2{360, 640}},
                      SizeCase{"AHugeCanvasStopsAtTheLargestTarget",
                               {10000.0, 100.0},
                               3.0,
                               glm::ivec2{Screen::MaxDimension, 300}},
                      SizeCase{"AHiddenCanvasHasNoSize", {0.0, 640.0}, 2.0, std::nullopt},
                      SizeCase{"ASliverRoundsToNothing", {0.2, 640.0}, 2.0, std::nullopt},
                      SizeCase{"ANaNSizeIsNoSize", {NaN, 640.0}, 2.0, std::nullopt}),
    [](const auto& info) { return info.param.Name; });

TEST(CanvasPointerMapping, ScalesEachAxisFromCssPixelsToTheGamesPixels) {
    // A 360 x 640 canvas drawn at a rendering resolution of 405 x 720.
    const CanvasPointerMapping mapping({360.0, 640.0}, {405, 720});
    EXPECT_EQ(mapping.FromCss({0.0, 0.0}), glm::vec2(0.0f, 0.0f));
    // 180 × 405 / 360 = 202.5: unlike a size, a position keeps its fraction.
    EXPECT_EQ(mapping.FromCss({180.0, 320.0}), glm::vec2(202.5f, 360.0f));
    EXPECT_EQ(mapping.FromCss({360.0, 640.0}), glm::vec2(405.0f, 720.0f));
}

TEST(CanvasPointerMapping, ACanvasOfNoSizeMapsToTheOrigin) {
    // Only the width is zero, yet y becomes 0 too, not 10 × 720 / 640 = 11.25.
    EXPECT_EQ(CanvasPointerMapping({0.0, 640.0}, {405, 720}).FromCss({10.0, 10.0}), glm::vec2(0.0f, 0.0f));
}

} // namespace
} // namespace Platform
