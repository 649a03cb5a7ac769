/*
 * Checks how a canvas turns anchors, pivots, offsets and sizes into rects, in its own units and in
 * screen pixels, and when it does that work again. Tables of screens cover the scale factor,
 * blended between width and height or fitted inside the screen; the CanvasRelayout tests count
 * layouts after changes and follow scale and alpha into the drawn look. Most tests add widgets to
 * a UiTestScene, start its player and then read rects or items, and such a read sees the changes
 * made before it. World canvases are checked apart, since they have no screen rects.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Tests/Platform/Ui/UiTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::Ui::Rect;

constexpr float Tolerance = 1e-3f;

// Compares each side within Tolerance, because scaled positions are floats that need not come out
// exact; `what` names the widget in a failure.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, Tolerance) << what;
    EXPECT_NEAR(actual.Min.y, expected.Min.y, Tolerance) << what;
    EXPECT_NEAR(actual.Max.x, expected.Max.x, Tolerance) << what;
    EXPECT_NEAR(actual.Max.y, expected.Max.y, Tolerance) << what;
}

// One screen and what the layout must give on it. With the half-and-half match the scale is the
// square root of (Width / 1080) * (Height / 1920): for 540 x 960 that is sqrt(0.5 * 0.5) = 0.5.
struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    float Scale;
    // Expected screen rects in pixels.
    Rect Corner;
    Rect BottomRight;
    Rect TopBar;
    Rect Panel;
    Rect PanelFooter;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.Name;
}

// The same five widgets on three screens, the canvas matching width and height half and half:
// corners keep their margins, the bar stretches with the screen's width, the panel stays centred.
const ScreenCase ScreenCases[] = {
    {"Reference",
     1080,
     1920,
     1.0f,
     {{40, 40}, {240, 140}},
     {{900, 1740}, {1040, 1880}},
     {{40, 40}, {1040, 190}},
     {{240, 760}, {840, 1160}},
     {{260, 1040}, {820, 1140}}},
    {"HalfSizePhone",
     540,
     960,
     0.5f,
     {{20, 20}, {120, 70}},
     {{450, 870}, {520, 940}},
     {{20, 20}, {520, 95}},
     {{120, 380}, {420, 580}},
     {{130, 520}, {410, 570}}},
    // 1920 x 1080 is as much wider as it is lower: the blend keeps one pixel a unit.
    {"Landscape",
     1920,
     1080,
     1.0f,
     {{40, 40}, {240, 140}},
     {{1740, 900}, {1880, 1040}},
     {{40, 40}, {1880, 190}},
     {{660, 340}, {1260, 740}},
     {{680, 620}, {1240, 720}}},
};

class CanvasLayoutOnScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasLayoutOnScreens, AnchoredRectsLandWhereTheirAnchorsPutThem) {
    const ScreenCase& screen = GetParam();
    UiTestScene ui(screen.Width, screen.Height);
    // The five pairs are the minimum anchor, the maximum anchor, the pivot, the offset from the
    // anchors and the size, with y growing downwards.
    auto& corner = ui.Widget("Corner", {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {200, 100}});
    // Both anchors and the pivot sit at the bottom-right corner. On 1080 x 1920 the far corner is
    // (1080 - 40, 1920 - 40) = (1040, 1880), and 140 units back from it gives (900, 1740).
    auto& bottomRight = ui.Widget("BottomRight", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140}});
    // Where the anchors are apart, the size is added to the span between them: 1080 - 80 = 1000
    // units wide on the reference screen, centred by the pivot, so from 40 to 1040.
    auto& topBar = ui.Widget("TopBar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 150}});
    auto& panel = ui.Widget("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
    // Anchored to the panel's bottom edge rather than the screen's: 600 - 40 = 560 units wide,
    // ending 20 units above the panel's bottom, at 1160 - 20 = 1140 on the reference screen.
    auto& footer =
        ui.Widget("Footer", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 100}}, &panel.GameObject());
    ui.player.Start();

    EXPECT_NEAR(ui.canvas.ScaleFactor(), screen.Scale, 1e-5f);
    ExpectRect(corner.ScreenRect(), screen.Corner, "corner");
    ExpectRect(bottomRight.ScreenRect(), screen.BottomRight, "bottom right");
    ExpectRect(topBar.ScreenRect(), screen.TopBar, "top bar");
    ExpectRect(panel.ScreenRect(), screen.Panel, "panel");
    ExpectRect(footer.ScreenRect(), screen.PanelFooter, "footer");
    // Both rects are in canvas units, so this holds on every screen without the scale factor.
    ExpectRect(footer.ParentRect(), panel.Rect(), "footer's parent");
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasLayoutOnScreens, ::testing::ValuesIn(ScreenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The expected scale is (Width / 1080) to the power (1 - Match) times (Height / 1920) to the power
// Match, and the expected size is the screen divided by that scale.
struct MatchCase {
    float Match;
    int Width;
    int Height;
    float Scale;
    glm::vec2 Size;
};

// "Match25On1920x1080": the share of the height in the match, in percent, and the screen.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "Match" << static_cast<int>(c.Match * 100) << "On" << c.Width << "x" << c.Height;
}

class CanvasMatch : public ::testing::TestWithParam<MatchCase> {};

// A landscape 1920 x 1080 screen: matching the width makes units larger than pixels, matching the
// height smaller; a quarter blend lies between them on a logarithmic scale.
TEST_P(CanvasMatch, ScalesTheReferenceResolutionByWidthHeightOrABlend) {
    const MatchCase& match = GetParam();
    UiTestScene ui(match.Width, match.Height, match.Match);
    ui.player.Start();
    EXPECT_NEAR(ui.canvas.ScaleFactor(), match.Scale, 1e-4f);
    // A looser tolerance than for the scale: the sizes run into the thousands and some are written
    // to three decimals only.
    EXPECT_NEAR(ui.canvas.Size().x, match.Size.x, 1e-2f);
    EXPECT_NEAR(ui.canvas.Size().y, match.Size.y, 1e-2f);
}

// For the quarter blend, (16/9)^0.75 * (9/16)^0.25 = (16/9)^0.5, about 1.333, and 1920 x 1080
// divided by that is 1440 x 810. Test names come from PrintTo, so each case needs its own mix of
// match and screen.
INSTANTIATE_TEST_SUITE_P(Matches, CanvasMatch,
                         ::testing::Values(MatchCase{0.0f, 1920, 1080, 1920.0f / 1080, {1080, 607.5f}},
                                           MatchCase{1.0f, 1920, 1080, 1080.0f / 1920, {3413.333f, 1920}},
                                           MatchCase{
                                               0.25f, 1920, 1080, std::pow(16.0f / 9, 0.5f), {1440, 810}},
                                           MatchCase{0.0f, 540, 960, 0.5f, {1080, 1920}},
                                           MatchCase{1.0f, 720, 1920, 1.0f, {720, 1920}}),
                         ::testing::PrintToStringParamName());

// The expected scale is the smaller of Width / 1080 and Height / 1920. For the tablet these are
// about 1.896 and 0.8, so 0.8 is taken and the canvas measures 2048 / 0.8 = 2560 by 1536 / 0.8 =
// 1920 units.
struct FitCase {
    const char* Name;
    int Width;
    int Height;
    float Scale;
    glm::vec2 Size;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.Name;
}

// The reference rectangle scaled by the smaller ratio of the two sides; the canvas still spans the
// whole screen in units, longer than the reference along the side with room to spare.
const FitCase FitCases[] = {
    {"HalfSizePhone", 540, 960, 0.5f, {1080, 1920}},
    {"Reference", 1080, 1920, 1.0f, {1080, 1920}},
    {"LandscapeWindow", 1280, 720, 0.375f, {3413.333f, 1920}},
    {"TallPhone", 1080, 2400, 1.0f, {1080, 2400}},
    {"Tablet", 2048, 1536, 0.8f, {2560, 1920}},
};

class CanvasFitInside : public ::testing::TestWithParam<FitCase> {
protected:
    // Match plays no part: a blend that would not fit.
    UiTestScene ui{GetParam().Width, GetParam().Height, 0.5f};
};

TEST_P(CanvasFitInside, ScalesByTheSmallerRatioAndSpansTheScreen) {
    ui.canvas.SetFitInside(true);
    ui.player.Start();
    EXPECT_NEAR(ui.canvas.ScaleFactor(), GetParam().Scale, 1e-5f);
    EXPECT_NEAR(ui.canvas.Size().x, GetParam().Size.x, 1e-2f);
    EXPECT_NEAR(ui.canvas.Size().y, GetParam().Size.y, 1e-2f);
}

// A bottom row as wide as nearly the whole reference, and the reference rectangle itself centred:
// both stay on the screen, whatever its shape.
TEST_P(CanvasFitInside, KeepsABottomRowAndTheReferenceRectangleOnTheScreen) {
    ui.canvas.SetFitInside(true);
    auto& bottomRow = ui.Widget("BottomRow", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {1000, 280}});
    auto& reference =
        ui.Widget("Reference", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    ui.player.Start();
    const Rect screen{{0, 0}, {static_cast<float>(GetParam().Width), static_cast<float>(GetParam().Height)}};
    for (Platform::Ui::RectTransform* widget : {&bottomRow, &reference}) {
        const Rect rect = widget->ScreenRect();
        SCOPED_TRACE(widget->GameObject().Name());
        // The reference rectangle touches the screen's edges along the tighter side, as with 1920
        // * 0.375 = 720 on the 1280 x 720 window, so rounding alone could push it past without the
        // tolerance.
        EXPECT_GE(rect.Min.x, screen.Min.x - Tolerance);
        EXPECT_GE(rect.Min.y, screen.Min.y - Tolerance);
        EXPECT_LE(rect.Max.x, screen.Max.x + Tolerance);
        EXPECT_LE(rect.Max.y, screen.Max.y + Tolerance);
    }
    // Still anchored to the screen's bottom edge, 60 units above it.
    EXPECT_NEAR(bottomRow.ScreenRect().Max.y, screen.Max.y - 60 * GetParam().Scale, 1e-2f);
    EXPECT_NEAR((bottomRow.ScreenRect().Min.x + bottomRow.ScreenRect().Max.x) / 2, screen.Max.x / 2, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasFitInside, ::testing::ValuesIn(FitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CanvasFitInsideSetting, IsOffByDefaultAndTurningItLaysOutAgain) {
    UiTestScene ui(1280, 720);
    ui.player.Start();
    EXPECT_FALSE(ui.canvas.FitInside());
    EXPECT_NEAR(ui.canvas.ScaleFactor(), std::sqrt((1280.0f / 1080) * (720.0f / 1920)), 1e-5f);
    // Read after the scale factor, so that the first layout is already in the count.
    const auto layouts = ui.canvas.LayoutCount();
    ui.canvas.SetFitInside(true);
    EXPECT_NEAR(ui.canvas.ScaleFactor(), 0.375f, 1e-5f);
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts + 1);
    // Setting the value it already has must not mark the layout dirty, so the explicit update
    // finds nothing to do.
    ui.canvas.SetFitInside(true);
    ui.canvas.UpdateLayout();
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts + 1);
}

class CanvasRelayout : public ::testing::Test {
protected:
    // Declared before the widgets, which are made in it, and the panel before the inner widget,
    // which takes it as its parent. The panel covers (100, 100) to (500, 400); the inner one fills
    // it less 10 units a side, (110, 110) to (490, 390).
    UiTestScene ui;
    Platform::Ui::RectTransform& panel = ui.Widget("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
    Platform::Ui::RectTransform& inner =
        ui.Widget("Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, &panel.GameObject());
};

TEST_F(CanvasRelayout, LaysOutOnlyAfterAChange) {
    ui.player.Start();
    // Brings the layout up to date first, so that the count below changes only through what the
    // test does.
    ui.canvas.UpdateLayout();
    const auto layouts = ui.canvas.LayoutCount();
    ui.player.Step(3);
    EXPECT_EQ(inner.Rect(), (Rect{{110, 110}, {490, 390}}));
    panel.SetSize({400, 300}); // the same size: no change
    EXPECT_EQ(ui.canvas.Items().size(), 2u);
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts);

    // Two changes, one layout.
    panel.SetSize({600, 300});
    panel.SetAnchoredPosition({0, 0});
    // The setters only mark the layout as stale; the read of the inner rect below is what brings
    // it up to date, once for both changes.
    EXPECT_TRUE(ui.canvas.LayoutDirty());
    EXPECT_EQ(inner.Rect(), (Rect{{10, 10}, {590, 290}}));
    EXPECT_EQ(inner.ScreenRect(), (Rect{{10, 10}, {590, 290}}));
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts + 1);
}

TEST_F(CanvasRelayout, AnActivationChangeOrANewScreenSizeLaysOutAgain) {
    ui.player.Start();
    ASSERT_EQ(ui.canvas.Items().size(), 2u);
    auto layouts = ui.canvas.LayoutCount();

    inner.GameObject().SetActive(false);
    // Reading the items between the two switches matters: it makes each change cost a layout of
    // its own. Without it both could fall into one, and the count below would be one short.
    ASSERT_EQ(ui.canvas.Items().size(), 1u);
    EXPECT_EQ(ui.canvas.Items()[0].Transform, &panel);
    inner.GameObject().SetActive(true);
    EXPECT_EQ(ui.canvas.Items().size(), 2u);
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts + 2);

    // A widget made while the scene runs joins at once, after its older siblings.
    auto& late = ui.Widget("Late", {});
    ASSERT_EQ(ui.canvas.Items().size(), 3u);
    EXPECT_EQ(ui.canvas.Items()[2].Transform, &late);

    layouts = ui.canvas.LayoutCount();
    ui.player.Screen().SetSize(540, 960);
    // Half the reference size on both sides gives a scale of 0.5, so (110, 110) to (490, 390) in
    // units becomes (55, 55) to (245, 195) in pixels.
    EXPECT_EQ(inner.ScreenRect(), (Rect{{55, 55}, {245, 195}}));
    EXPECT_EQ(ui.canvas.LayoutCount(), layouts + 1);
}

TEST_F(CanvasRelayout, ADestroyedWidgetLeavesTheLayout) {
    ui.player.Start();
    ASSERT_EQ(ui.canvas.Items().size(), 2u);
    ui.scene.Destroy(inner.GameObject());
    ui.player.Step(1);
    ASSERT_EQ(ui.canvas.Items().size(), 1u);
    EXPECT_EQ(ui.canvas.Items()[0].Transform, &panel);
}

TEST(CanvasWithoutRect, AWidgetWithNoCanvasAboveSaysSo) {
    Platform::HeadlessPlayer player;
    auto& loose = player.Scene().CreateObject("Loose").AddComponent<Platform::Ui::RectTransform>();
    player.Start();
    // The missing canvas shows up only when the rect is asked for; starting the player with such a
    // widget goes through.
    EXPECT_THAT([&] { loose.Rect(); }, ::testing::ThrowsMessage<Platform::GameError>(
                                           ::testing::HasSubstr("Loose has no canvas above")));
}

TEST(WorldCanvas, PlacesItsUnitsAroundItsObjectAndHasNoScreenRects) {
    Platform::HeadlessPlayer player;
    Platform::Scene& scene = player.Scene();
    Platform::GameObject& label = scene.CreateObject("Label");
    label.SetPosition({2, 1, 3});
    auto& canvas = label.AddComponent<Platform::Ui::Canvas>();
    canvas.SetSpace(Platform::Ui::CanvasSpace::World);
    canvas.SetWorldSize({200, 100});
    canvas.SetWorldUnitsPerUnit(0.01f);
    auto& text = scene.CreateObject("Gold", &label).AddComponent<Platform::Ui::RectTransform>();
    // Anchors at opposite corners with a size of zero make the widget fill its parent exactly,
    // whatever the canvas measures.
    text.SetAnchors({0, 0}, {1, 1});
    text.SetSize({0, 0});
    player.Start();

    EXPECT_EQ(text.Rect(), (Rect{{0, 0}, {200, 100}}));
    // The canvas is 200 * 0.01 = 2 by 100 * 0.01 = 1 world units, centred on its object at (2, 1,
    // 3). Its top-left is therefore x = 2 - 1 and y = 1 + 0.5: canvas y runs down while world y
    // runs up.
    const glm::vec3 topLeft = canvas.WorldPoint({0, 0});
    EXPECT_NEAR(topLeft.x, 1.0f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 1.5f, 1e-5f);
    EXPECT_NEAR(topLeft.z, 3.0f, 1e-5f);
    EXPECT_TRUE(canvas.FaceCamera());
    EXPECT_EQ(canvas.HitTest({0, 0}), nullptr);
    EXPECT_THROW(text.ScreenRect(), Platform::GameError);
}

TEST(WorldCanvas, RefusesASizeThatIsNotFiniteAndAboveZeroAndKeepsItsOwn) {
    Platform::HeadlessPlayer player;
    auto& canvas = player.Scene().CreateObject("Label").AddComponent<Platform::Ui::Canvas>();
    canvas.SetSpace(Platform::Ui::CanvasSpace::World);
    canvas.SetWorldSize({200, 100});
    const float nan = std::nanf("");
    const float infinity = std::numeric_limits<float>::infinity();
    // Each size has one bad component beside a good one, so both axes need their own check. NaN
    // compares false with everything, so a test for "zero or less" alone would let it through.
    for (const glm::vec2 size : {glm::vec2(nan, 100), glm::vec2(200, nan), glm::vec2(-200, 100),
                                 glm::vec2(200, 0), glm::vec2(infinity, 100)}) {
        SCOPED_TRACE(testing::PrintToString(std::vector<float>{size.x, size.y}));
        EXPECT_THROW(canvas.SetWorldSize(size), std::invalid_argument);
    }
    EXPECT_EQ(canvas.WorldSize(), glm::vec2(200, 100));
}

} // namespace
} // namespace UiTests

namespace UiTests {
namespace {

// A panel scaled about its pivot and faded, with a child faded again: the look composes down the
// tree, while the layout, the rects and the pointer keep the unscaled places.
TEST_F(CanvasRelayout, AScaleAndAnAlphaChangeOnlyHowTheWidgetsAreDrawn) {
    ui.player.Start();
    const Rect panelRect = panel.Rect();
    const Rect innerRect = inner.Rect();
    panel.SetScale(0.5f);
    panel.SetAlpha(0.8f);
    inner.SetAlpha(0.5f);
    // Scale and alpha move no rect, yet they count as a change, because each item's look is made
    // together with the layout.
    ASSERT_TRUE(ui.canvas.LayoutDirty());
    ASSERT_EQ(ui.canvas.Items().size(), 2u);
    EXPECT_EQ(panel.Rect(), panelRect);
    EXPECT_EQ(inner.Rect(), innerRect);
    const Platform::Ui::ItemLook& panelLook = ui.canvas.Items()[0].Look;
    const Platform::Ui::ItemLook& innerLook = ui.canvas.Items()[1].Look;
    // The panel's pivot, its top-left corner at (100, 100), stays put; its far corner comes halfway in.
    ExpectRect({panelLook.Apply(panelRect.Min), panelLook.Apply(panelRect.Max)}, {{100, 100}, {300, 250}},
               "the panel as drawn");
    ExpectRect({innerLook.Apply(innerRect.Min), innerLook.Apply(innerRect.Max)}, {{105, 105}, {295, 245}},
               "the inner widget as drawn, with its parent");
    EXPECT_FLOAT_EQ(panelLook.Alpha, 0.8f);
    // Alphas multiply down the tree: 0.8 * 0.5 = 0.4. The scale is inherited as well, about the
    // panel's pivot: the inner corner (490, 390) lands at 100 + 390 / 2 = 295 and 100 + 290 / 2 =
    // 245.
    EXPECT_FLOAT_EQ(innerLook.Alpha, 0.4f);

    // Back to 1 and 1: drawn where it lies.
    panel.SetScale(1.0f);
    panel.SetAlpha(1.0f);
    // Fetched again rather than reusing panelLook, since the changes call for a new layout and the
    // earlier references may not outlast it.
    const Platform::Ui::ItemLook& restored = ui.canvas.Items()[0].Look;
    EXPECT_EQ(restored.Apply(panelRect.Max), panelRect.Max);
    EXPECT_EQ(restored.Alpha, 1.0f);
}

TEST_F(CanvasRelayout, AScaleBelowZeroOrAnAlphaOutsideZeroToOneIsRefused) {
    for (const float scale : {-0.1f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_THROW(panel.SetScale(scale), std::invalid_argument) << scale;
    }
    for (const float alpha : {-0.01f, 1.01f, std::nanf("")}) {
        EXPECT_THROW(panel.SetAlpha(alpha), std::invalid_argument) << alpha;
    }
    // A refused value must leave the old one in place. Zero, tried next, is the lowest value that
    // both setters accept.
    EXPECT_EQ(panel.Scale(), 1.0f);
    EXPECT_EQ(panel.Alpha(), 1.0f);
    EXPECT_NO_THROW(panel.SetScale(0.0f));
    EXPECT_NO_THROW(panel.SetAlpha(0.0f));
}

} // namespace
} // namespace UiTests
