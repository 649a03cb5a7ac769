#include "Platform/Assets/Sprite.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderStats.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/GlCanvasRenderer.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"
#include "Platform/Ui/UiTypes.h"
#include "Platform/Ui/Utf8.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"
#include "Tests/Support/GlReadBack.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/PictureComparison.h"
#include "Tests/Support/ReferenceInterface.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::GameObject;
using Platform::Texture2D;
using Platform::Ui::Canvas;
using Platform::Ui::Image;
using Platform::Ui::RectTransform;
using Platform::Ui::Text;

const glm::vec4 Sky{0.75f, 0.91f, 1.0f, 1.0f};

// A GL context with a window of `window` pixels and a headless scene rendered at `render` pixels,
// whose screen canvases the renderer draws straight onto the window's framebuffer.
class CanvasDrawing {
public:
    explicit CanvasDrawing(glm::ivec2 window = {540, 960}, glm::ivec2 render = {540, 960})
        : _window(window), _render(render), context(window),
          player({.ScreenWidth = render.x, .ScreenHeight = render.y}), scene(player.Scene()) {}

    Canvas& NewCanvas(const std::string& name = "Canvas") {
        return scene.CreateObject(name).AddComponent<Canvas>();
    }
    // A widget `size` units large at `position` from its parent's top-left corner.
    GameObject& Widget(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
        GameObject& object = scene.CreateObject(name, &parent);
        auto& transform = object.AddComponent<RectTransform>();
        transform.SetAnchors({0, 0}, {0, 0});
        transform.SetPivot({0, 0});
        transform.SetAnchoredPosition(position);
        transform.SetSize(size);
        return object;
    }
    Image& Panel(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size,
                 const glm::vec4& colour) {
        Image& image = Widget(name, parent, position, size).AddComponent<Image>();
        image.SetColour(colour);
        return image;
    }

    // The window after drawing the screen canvases over the sky.
    Texture2D Draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _window.x, _window.y);
        glClearColor(Sky.x, Sky.y, Sky.z, Sky.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats = {};
        renderer.DrawScreen(scene, _render, _window, stats);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GroveTests::ReadFramebuffer(_window);
    }

private:
    glm::ivec2 _window;
    glm::ivec2 _render;

public:
    GroveTests::OffscreenGlContext context;
    Platform::HeadlessPlayer player;
    Platform::Scene& scene;
    Platform::Ui::GlCanvasRenderer renderer;
    Platform::RenderStats stats;
};

bool Near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 4) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(actual[c]) - static_cast<int>(expected[c])) > tolerance) {
            return false;
        }
    }
    return true;
}

glm::u8vec4 Bytes(const glm::vec4& colour) {
    return glm::u8vec4(colour * 255.0f + 0.5f);
}

std::string Show(glm::u8vec4 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "," +
           std::to_string(c.w);
}

std::string CodepointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

TEST(GlCanvasRenderer, ReferenceInterfaceMatchesItsPictureInAFewDraws) {
    CanvasDrawing drawing;
    GroveTests::ReferenceInterface::Build(drawing.scene);
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "UiReference"));
    EXPECT_TRUE(drawing.renderer.MissingGlyphs().empty());
    // Title, panel and lines, sprite with the veil and the button, the button's label: four
    // changes of texture for eleven widgets.
    EXPECT_LE(drawing.stats.DrawCalls, 4);
    RecordProperty("DrawCalls", drawing.stats.DrawCalls);
    RecordProperty("Triangles", std::to_string(drawing.stats.Triangles));
    // The sprite shows through the veil: the leaf's green under half a red.
    const glm::u8vec4 underVeil = picture.GetPixel(360 / 2 + 10, 1500 / 2 + 30);
    EXPECT_GT(underVeil.y, 60) << Show(underVeil);
    EXPECT_GT(underVeil.x, 100) << Show(underVeil);
}

TEST(GlCanvasRenderer, EveryTextOfTheTranslationTableHasAGlyphOfItsOwnInBothFaces) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const std::vector<GroveTests::TranslationEntry> table =
        GroveTests::ReferenceInterface::TranslationTable();
    ASSERT_GT(table.size(), 40u);
    // Where each letter occurs, to name it in a failure.
    std::map<char32_t, std::string> firstUse;
    int row = 0;
    for (const GroveTests::TranslationEntry& entry : table) {
        for (std::size_t language = 0; language < entry.Texts.size(); ++language) {
            for (const bool bold : {false, true}) {
                GameObject& widget = drawing.Widget(entry.Key, canvas.GameObject(),
                                                    {0, static_cast<float>(row++ % 40) * 48}, {1080, 48});
                Text& text = widget.AddComponent<Text>();
                text.SetString(entry.Texts[language]);
                text.SetBold(bold);
            }
            std::u32string codepoints;
            Platform::Ui::DecodeUtf8(entry.Texts[language], codepoints);
            for (const char32_t c : codepoints) {
                firstUse.emplace(c, entry.Key + " (" +
                                        std::string(GroveTests::ReferenceInterface::Languages[language]) +
                                        ")");
            }
        }
    }
    drawing.player.Start();
    drawing.Draw();
    for (const char32_t missing : drawing.renderer.MissingGlyphs()) {
        ADD_FAILURE() << CodepointName(missing) << " of " << firstUse[missing]
                      << " has no glyph in the atlas";
    }
    EXPECT_GT(drawing.stats.Triangles, 10000);
}

TEST(GlCanvasRenderer, ALetterTheAtlasLacksIsReportedOnceAndDrawnAsTheMissingGlyph) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    for (int i = 0; i < 2; ++i) {
        Text& text =
            drawing.Widget("Line", canvas.GameObject(), {0, 100.0f * i}, {1080, 100}).AddComponent<Text>();
        // A CJK letter: neither DejaVu Sans nor the atlas has it.
        text.SetString("Grove \xE4\xB8\xAD");
    }
    drawing.player.Start();
    Platform::LogCapture log;
    drawing.Draw();
    drawing.Draw();
    ASSERT_EQ(drawing.renderer.MissingGlyphs().size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(drawing.renderer.MissingGlyphs()[0]), 0x4E2Du);
    EXPECT_EQ(
        log.CountText("The glyph atlas has no glyph for U+4E2D; it is drawn as the font's missing glyph"),
        1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

// Twenty rows of a plain background, an icon of one sprite and a label: sixty widgets.
TEST(GlCanvasRenderer, SixtyWidgetsOfOneSpriteAndTextDrawInAHandfulOfDraws) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const std::shared_ptr<Platform::Sprite> leaf = GroveTests::ReferenceInterface::LeafSprite();
    for (int i = 0; i < 20; ++i) {
        const float y = 20.0f + 94.0f * static_cast<float>(i);
        GameObject& row = drawing.Widget("Row", canvas.GameObject(), {40, y}, {1000, 86});
        row.AddComponent<Image>().SetColour({0.95f, 0.92f, 0.8f, 1.0f});
        drawing.Widget("Icon", row, {10, 3}, {80, 80}).AddComponent<Image>().SetSprite(leaf);
        Text& label = drawing.Widget("Label", row, {120, 10}, {860, 70}).AddComponent<Text>();
        label.SetString("Tree " + std::to_string(i + 1) + ": 1,250 gold");
    }
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    // Drawn one widget at a time it would take twenty draws or more; the rows do not overlap, so
    // backgrounds, icons and labels each go in one.
    EXPECT_LE(drawing.stats.DrawCalls, 3);
    EXPECT_GE(drawing.stats.DrawCalls, 2);
    EXPECT_EQ(drawing.renderer.SpriteUploads(), 1);
    // The last row's icon is the leaf's green, its background cream, its label dark.
    const float lastY = (20.0f + 94.0f * 19) / 2.0f;
    const glm::u8vec4 icon = picture.GetPixel((40 + 10 + 40) / 2, static_cast<int>(lastY + 43.0f / 2));
    EXPECT_GT(icon.y, icon.x + 60) << Show(icon);
    EXPECT_TRUE(
        Near(picture.GetPixel((40 + 990) / 2, static_cast<int>(lastY + 20)), Bytes({0.95f, 0.92f, 0.8f, 1})));
    int dark = 0;
    for (int x = (40 + 120) / 2; x < (40 + 500) / 2; ++x) {
        for (int y = static_cast<int>(lastY + 5); y < static_cast<int>(lastY + 40); ++y) {
            dark += picture.GetPixel(x, y).x < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 100);
}

// A 24 x 24 sprite cut by a border of 8 into nine parts that tell themselves apart: every corner
// pixel its own colour (red by column, green by row, blue by corner), the edges flat along their
// length and graded across it, the centre grey. Opaque, so that the sky never mixes in.
constexpr int SliceSprite = 24;
constexpr int SliceBorder = 8;

enum class SlicePart { TopLeft, TopRight, BottomLeft, BottomRight, Top, Bottom, Left, Right, Centre, None };

glm::u8vec4 SliceColour(int x, int y) {
    const bool left = x < SliceBorder;
    const bool right = x >= SliceSprite - SliceBorder;
    const bool top = y < SliceBorder;
    const bool bottom = y >= SliceSprite - SliceBorder;
    const auto step = [](int i) { return static_cast<std::uint8_t>(20 + 28 * (i % SliceBorder)); };
    if ((left || right) && (top || bottom)) {
        const std::uint8_t corner = top ? (left ? 40 : 100) : (left ? 160 : 220);
        return {step(x), step(y), corner, 255};
    }
    if (top || bottom) {
        return {250, step(y), static_cast<std::uint8_t>(top ? 0 : 60), 255};
    }
    if (left || right) {
        return {step(x), 250, static_cast<std::uint8_t>(left ? 0 : 60), 255};
    }
    return {90, 90, 90, 255};
}

std::shared_ptr<Platform::Sprite> SlicedSprite() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < SliceSprite; ++y) {
        for (int x = 0; x < SliceSprite; ++x) {
            const glm::u8vec4 c = SliceColour(x, y);
            pixels.insert(pixels.end(), {c.x, c.y, c.z, c.w});
        }
    }
    return std::make_shared<Platform::Sprite>("Sprites/Sliced", SliceSprite, SliceSprite, std::move(pixels));
}

// Which part of the sliced sprite a drawn pixel shows; None for a mix or the sky.
SlicePart PartOf(glm::u8vec4 p) {
    const auto near = [](int value, int target) { return std::abs(value - target) <= 12; };
    if (near(p.x, 90) && near(p.y, 90) && near(p.z, 90)) {
        return SlicePart::Centre;
    }
    if (p.x >= 238 || p.y >= 238) {
        const bool along = p.x >= 238;
        if (near(p.z, 0)) {
            return along ? SlicePart::Top : SlicePart::Left;
        }
        return near(p.z, 60) ? (along ? SlicePart::Bottom : SlicePart::Right) : SlicePart::None;
    }
    for (const auto& [code, part] :
         {std::pair{40, SlicePart::TopLeft}, std::pair{100, SlicePart::TopRight},
          std::pair{160, SlicePart::BottomLeft}, std::pair{220, SlicePart::BottomRight}}) {
        if (near(p.z, code)) {
            return part;
        }
    }
    return SlicePart::None;
}

// Twice the border's units a sprite pixel on a canvas of half a pixel a unit: the corners are drawn
// pixel for pixel.
Image& SlicedPanel(CanvasDrawing& drawing, Canvas& canvas, const std::shared_ptr<Platform::Sprite>& sprite,
                   glm::vec2 position, glm::vec2 size) {
    Image& image = drawing.Panel("Sliced", canvas.GameObject(), position, size, {1, 1, 1, 1});
    image.SetSprite(sprite);
    image.SetBorder(glm::vec4(static_cast<float>(SliceBorder)));
    image.SetBorderScale(2.0f);
    return image;
}

TEST(GlCanvasRenderer, ASlicedImageKeepsItsCornersPixelForPixelAndStretchesItsEdgesAtAnySize) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const auto sprite = SlicedSprite();
    // In window pixels: 100 x 60 at (50, 50) and 300 x 150 at (50, 200).
    struct Placed {
        glm::ivec2 Origin;
        glm::ivec2 Size;
    };
    const std::vector<Placed> placed{{{50, 50}, {100, 60}}, {{50, 200}, {300, 150}}};
    for (const Placed& p : placed) {
        SlicedPanel(drawing, canvas, sprite, glm::vec2(p.Origin * 2), glm::vec2(p.Size * 2));
    }
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    for (const Placed& p : placed) {
        SCOPED_TRACE("at " + std::to_string(p.Size.x) + " x " + std::to_string(p.Size.y));
        int differing = 0;
        for (int y = 0; y < SliceBorder; ++y) {
            for (int x = 0; x < SliceBorder; ++x) {
                const int farX = p.Size.x - SliceBorder + x;
                const int farY = p.Size.y - SliceBorder + y;
                const int spriteFar = SliceSprite - SliceBorder;
                for (const auto& [drawn, own] :
                     {std::pair{glm::ivec2(x, y), glm::ivec2(x, y)},
                      std::pair{glm::ivec2(farX, y), glm::ivec2(spriteFar + x, y)},
                      std::pair{glm::ivec2(x, farY), glm::ivec2(x, spriteFar + y)},
                      std::pair{glm::ivec2(farX, farY), glm::ivec2(spriteFar + x, spriteFar + y)}}) {
                    const glm::u8vec4 pixel = picture.GetPixel(p.Origin.x + drawn.x, p.Origin.y + drawn.y);
                    if (pixel != SliceColour(own.x, own.y)) {
                        ++differing;
                        ADD_FAILURE() << "corner pixel " << own.x << "," << own.y << " drawn " << Show(pixel);
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0);
        // A texel away from the seams, where filtering blends neighbours, every edge row and column
        // is its sprite's own, whatever the stretch.
        const glm::ivec2 texel = (p.Size - 2 * SliceBorder) / (SliceSprite - 2 * SliceBorder);
        const glm::ivec2 from = SliceBorder + texel + 1;
        const glm::ivec2 to = p.Size - SliceBorder - texel - 1;
        for (int across = 0; across < SliceBorder; ++across) {
            const int far = SliceSprite - SliceBorder + across;
            for (int along = from.x; along < to.x; along += 3) {
                EXPECT_EQ(picture.GetPixel(p.Origin.x + along, p.Origin.y + across), SliceColour(12, across));
                EXPECT_EQ(picture.GetPixel(p.Origin.x + along, p.Origin.y + p.Size.y - SliceBorder + across),
                          SliceColour(12, far));
            }
            for (int along = from.y; along < to.y; along += 3) {
                EXPECT_EQ(picture.GetPixel(p.Origin.x + across, p.Origin.y + along), SliceColour(across, 12));
                EXPECT_EQ(picture.GetPixel(p.Origin.x + p.Size.x - SliceBorder + across, p.Origin.y + along),
                          SliceColour(far, 12));
            }
        }
        EXPECT_EQ(PartOf(picture.GetPixel(p.Origin.x + p.Size.x / 2, p.Origin.y + p.Size.y / 2)),
                  SlicePart::Centre);
        // The rect ends where it should: the sky just past it.
        EXPECT_TRUE(Near(picture.GetPixel(p.Origin.x + p.Size.x, p.Origin.y + 1), Bytes(Sky)));
        EXPECT_TRUE(Near(picture.GetPixel(p.Origin.x + 1, p.Origin.y + p.Size.y), Bytes(Sky)));
    }
}

// Shorter than its two borders, a sliced image shrinks them together along that axis and keeps its
// rect: the corners meet, and the other axis still has its edges.
struct SmallSliceCase {
    const char* Name;
    glm::ivec2 Size;
    std::vector<std::pair<glm::ivec2, SlicePart>> Expected;
};

void PrintTo(const SmallSliceCase& c, std::ostream* out) {
    *out << c.Name;
}

class SmallSliceTest : public ::testing::TestWithParam<SmallSliceCase> {};

TEST_P(SmallSliceTest, CornersShrinkToFitTheRect) {
    const SmallSliceCase& c = GetParam();
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const glm::ivec2 origin{40, 40};
    SlicedPanel(drawing, canvas, SlicedSprite(), glm::vec2(origin * 2), glm::vec2(c.Size * 2));
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    for (const auto& [at, part] : c.Expected) {
        const glm::u8vec4 pixel = picture.GetPixel(origin.x + at.x, origin.y + at.y);
        EXPECT_EQ(PartOf(pixel), part) << "at " << at.x << "," << at.y << ": " << Show(pixel);
    }
    EXPECT_NE(PartOf(picture.GetPixel(origin.x + c.Size.x - 1, origin.y + c.Size.y - 1)), SlicePart::None);
    EXPECT_TRUE(Near(picture.GetPixel(origin.x + c.Size.x, origin.y + c.Size.y / 2), Bytes(Sky)));
    EXPECT_TRUE(Near(picture.GetPixel(origin.x + c.Size.x / 2, origin.y + c.Size.y), Bytes(Sky)));
}

// 12 x 10 pixels: corners of 6 x 5 rather than 8 x 8, meeting in the middle; stretched whole, the
// middle pixels would show the edges and the centre.
const std::vector<SmallSliceCase> SmallSlices{
    {"BothWays",
     {12, 10},
     {{{1, 1}, SlicePart::TopLeft},
      {{4, 2}, SlicePart::TopLeft},
      {{7, 2}, SlicePart::TopRight},
      {{4, 7}, SlicePart::BottomLeft},
      {{7, 7}, SlicePart::BottomRight},
      {{10, 8}, SlicePart::BottomRight}}},
    {"Narrow",
     {12, 100},
     {{{1, 1}, SlicePart::TopLeft},
      {{6, 7}, SlicePart::TopRight},
      {{5, 50}, SlicePart::Left},
      {{6, 50}, SlicePart::Right},
      {{10, 98}, SlicePart::BottomRight}}},
    {"Flat",
     {100, 10},
     {{{1, 1}, SlicePart::TopLeft},
      {{7, 4}, SlicePart::TopLeft},
      {{50, 4}, SlicePart::Top},
      {{50, 5}, SlicePart::Bottom},
      {{98, 8}, SlicePart::BottomRight}}},
};

INSTANTIATE_TEST_SUITE_P(GlCanvasRenderer, SmallSliceTest, ::testing::ValuesIn(SmallSlices),
                         [](const ::testing::TestParamInfo<SmallSliceCase>& info) {
                             return std::string(info.param.Name);
                         });

// Twenty rows of a sliced background, an icon and a label: nine quads a background, and still one
// draw for each texture.
TEST(GlCanvasRenderer, SlicedRowsStillDrawInAHandfulOfDraws) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const auto rowSprite = SlicedSprite();
    const std::shared_ptr<Platform::Sprite> leaf = GroveTests::ReferenceInterface::LeafSprite();
    for (int i = 0; i < 20; ++i) {
        const float y = 20.0f + 94.0f * static_cast<float>(i);
        Image& row = SlicedPanel(drawing, canvas, rowSprite, {40, y}, {1000, 86});
        drawing.Widget("Icon", row.GameObject(), {10, 3}, {80, 80}).AddComponent<Image>().SetSprite(leaf);
        Text& label = drawing.Widget("Label", row.GameObject(), {120, 10}, {860, 70}).AddComponent<Text>();
        label.SetString("Tree " + std::to_string(i + 1));
    }
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    EXPECT_LE(drawing.stats.DrawCalls, 3);
    EXPECT_EQ(drawing.renderer.SpriteUploads(), 2);
    EXPECT_GE(drawing.stats.Triangles, 20 * (9 + 1) * 2);
    EXPECT_EQ(PartOf(picture.GetPixel(20 + 1, 10 + 1)), SlicePart::TopLeft);
}

// Batching may draw a widget early only past widgets that it does not overlap; past a thousand
// widgets it keeps their order, and still stacks them rightly.
class OverlapTest : public ::testing::TestWithParam<int> {};

TEST_P(OverlapTest, AWidgetOverAnotherStaysOverItWhateverItsTexture) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    for (int i = 0; i < GetParam(); ++i) {
        drawing.Panel("Dot", canvas.GameObject(),
                      {static_cast<float>(i % 100) * 10, 1500 + (i / 100) * 10.0f}, {4, 4}, {0, 0, 0, 1});
    }
    const std::shared_ptr<Platform::Sprite> leaf = GroveTests::ReferenceInterface::LeafSprite();
    Image& under = drawing.Panel("Leaf", canvas.GameObject(), {0, 0}, {400, 400}, {1, 1, 1, 1});
    under.SetSprite(leaf);
    Text& text = drawing.Widget("Words", canvas.GameObject(), {0, 0}, {1000, 400}).AddComponent<Text>();
    text.SetString("HHHHHHHH");
    text.SetFontSize(200);
    text.SetColour({0, 0, 0, 1});
    // A plain panel over the right half of the words, then the leaf again over its middle.
    drawing.Panel("Cover", canvas.GameObject(), {500, 0}, {500, 400}, {1, 1, 1, 1});
    drawing.Panel("Leaf", canvas.GameObject(), {600, 0}, {400, 400}, {1, 1, 1, 1}).SetSprite(leaf);
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    int darkLeft = 0;
    int darkUnderCover = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 250; ++x) {
            darkLeft += picture.GetPixel(x, y).x < 40 ? 1 : 0;
        }
        for (int x = 252; x < 300; ++x) {
            darkUnderCover += picture.GetPixel(x, y).x < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(darkLeft, 1000);
    EXPECT_EQ(darkUnderCover, 0);
    // The second leaf is over the cover: green beside its vein.
    const glm::u8vec4 leafOverCover = picture.GetPixel(300 + 111, 111);
    EXPECT_GT(leafOverCover.y, leafOverCover.x + 60) << Show(leafOverCover);
}

// The parameter is the number of widgets drawn before them.
INSTANTIATE_TEST_SUITE_P(GlCanvasRenderer, OverlapTest, ::testing::Values(0, 1100),
                         [](const auto& info) { return "After" + std::to_string(info.param) + "Widgets"; });

TEST(GlCanvasRenderer, AScrolledListIsClippedToItsViewport) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    GameObject& list = drawing.Widget("List", canvas.GameObject(), {100, 400}, {800, 600});
    GameObject& content = drawing.Widget("Content", list, {0, 0}, {800, 2000});
    for (int i = 0; i < 10; ++i) {
        drawing.Panel("Row", content, {0, 200.0f * static_cast<float>(i)}, {800, 190},
                      {0.8f, 0.2f, 0.2f, 1.0f});
    }
    auto& view = list.AddComponent<Platform::Ui::ScrollView>();
    view.SetContent(content.GetComponent<RectTransform>());
    drawing.player.Start();
    // Rows now start 50 units above the viewport: the first row is cut at its top.
    view.SetScrollPosition(250);
    const Texture2D picture = drawing.Draw();
    const glm::u8vec4 sky = Bytes(Sky);
    const glm::u8vec4 red = Bytes({0.8f, 0.2f, 0.2f, 1.0f});
    // Row 1 lies from y = 350 to 540 units: 50 of them above the viewport's top at 400.
    EXPECT_TRUE(Near(picture.GetPixel(250, 390 / 2), sky)) << Show(picture.GetPixel(250, 390 / 2));
    EXPECT_TRUE(Near(picture.GetPixel(250, 410 / 2), red)) << Show(picture.GetPixel(250, 410 / 2));
    // Below the viewport (1000 units) the rows go on, unseen.
    EXPECT_TRUE(Near(picture.GetPixel(250, 1010 / 2), sky)) << Show(picture.GetPixel(250, 1010 / 2));
    EXPECT_TRUE(Near(picture.GetPixel(250, 990 / 2), red)) << Show(picture.GetPixel(250, 990 / 2));
    // And nothing spills sideways: the rows are as wide as the viewport.
    EXPECT_TRUE(Near(picture.GetPixel(90 / 2, 500 / 2), sky));
}

TEST(GlCanvasRenderer, AWindowTwiceTheRenderingResolutionGetsWidgetsInPlaceAndSharpText) {
    CanvasDrawing drawing({1080, 1920}, {540, 960});
    Canvas& canvas = drawing.NewCanvas();
    drawing.Panel("Panel", canvas.GameObject(), {100, 200}, {400, 200}, {1, 1, 1, 1});
    Text& text = drawing.Widget("Letters", canvas.GameObject(), {100, 600}, {900, 300}).AddComponent<Text>();
    text.SetString("lll");
    text.SetFontSize(200);
    text.SetColour({0, 0, 0, 1});
    drawing.player.Start();
    // Units are half a rendering pixel (540 of 1080) and so one window pixel.
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    const Texture2D picture = drawing.Draw();
    const glm::u8vec4 white{255, 255, 255, 255};
    EXPECT_TRUE(Near(picture.GetPixel(101, 201), white));
    EXPECT_TRUE(Near(picture.GetPixel(498, 398), white));
    EXPECT_FALSE(Near(picture.GetPixel(98, 201), white));
    EXPECT_FALSE(Near(picture.GetPixel(502, 398), white));
    EXPECT_FALSE(Near(picture.GetPixel(300, 402), white));

    // Across the letters' stems, each edge goes from sky to black within about one window pixel.
    const int y = 600 + 150;
    int edges = 0;
    int between = 0;
    for (int x = 100; x < 700; ++x) {
        const int value = picture.GetPixel(x, y).x;
        const int before = picture.GetPixel(x - 1, y).x;
        between += value > 30 && value < 160 ? 1 : 0;
        edges += (before >= 95) != (value >= 95) ? 1 : 0;
    }
    EXPECT_EQ(edges, 6);
    EXPECT_LE(between, edges * 2) << "soft edges: " << between << " pixels between sky and black";
}

TEST(GlCanvasRenderer, AnOutlineRingsTheLettersInItsColour) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    const auto addLetter = [&](float x, float width) {
        Text& text = drawing.Widget("Letter", canvas.GameObject(), {x, 400}, {300, 400}).AddComponent<Text>();
        text.SetString("l");
        text.SetFontSize(400);
        text.SetColour({1, 1, 1, 1});
        text.SetOutlineColour({0, 0, 0.5f, 1});
        text.SetOutlineWidth(width);
    };
    addLetter(100, 0);
    addLetter(600, 30);
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    // Find each stem's left edge on a row through its middle, then look 7 pixels (14 units) out.
    const auto leftEdge = [&](int from) {
        for (int x = from; x < from + 150; ++x) {
            if (picture.GetPixel(x, 300).x > 200 && picture.GetPixel(x, 300).z > 200) {
                return x;
            }
        }
        return -1;
    };
    const int plain = leftEdge(50);
    const int outlined = leftEdge(300);
    ASSERT_GT(plain, 0);
    ASSERT_GT(outlined, 0);
    EXPECT_TRUE(Near(picture.GetPixel(plain - 7, 300), Bytes(Sky))) << Show(picture.GetPixel(plain - 7, 300));
    EXPECT_TRUE(Near(picture.GetPixel(outlined - 7, 300), glm::u8vec4(0, 0, 128, 255)))
        << Show(picture.GetPixel(outlined - 7, 300));
    EXPECT_TRUE(Near(picture.GetPixel(outlined - 20, 300), Bytes(Sky)));
}

// A label that fades (its colour's alpha going down) fades as a whole: its letters keep their fill
// over the outline instead of turning into bare outline, and a letter drawn far smaller than the
// atlas leaves no trace of its quad around it.
TEST(GlCanvasRenderer, AFadingOutlinedTextFadesWholeAndSmallTextLeavesNoBox) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    Text& large = drawing.Widget("Large", canvas.GameObject(), {100, 400}, {300, 400}).AddComponent<Text>();
    large.SetString("l");
    large.SetFontSize(400);
    large.SetColour({1, 1, 1, 0.5f});
    large.SetOutlineColour({0, 0, 0.5f, 1});
    large.SetOutlineWidth(30);
    Text& small = drawing.Widget("Small", canvas.GameObject(), {600, 400}, {200, 60}).AddComponent<Text>();
    small.SetString("M");
    small.SetFontSize(14);
    small.SetColour({1, 1, 1, 1});
    small.SetOutlineColour({0, 0, 0, 1});
    small.SetOutlineWidth(2);
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    // The stem's middle: half white over the sky (brighter than the sky's 191 in red), not the
    // outline's dark blue.
    int stem = -1;
    for (int x = 50; x < 250 && stem < 0; ++x) {
        if (picture.GetPixel(x, 300).x > 210) {
            stem = x + 10;
        }
    }
    ASSERT_GT(stem, 0) << "no stem brighter than the sky";
    const glm::u8vec4 middle = picture.GetPixel(stem, 300);
    EXPECT_GT(middle.x, 210) << Show(middle);
    EXPECT_GT(middle.y, 235) << Show(middle);
    // Around the small letter, a few pixels out from its glyph, only the sky.
    for (int x = 296; x < 340; ++x) {
        EXPECT_TRUE(Near(picture.GetPixel(x, 198), Bytes(Sky)))
            << "at " << x << ": " << Show(picture.GetPixel(x, 198));
    }
}

// A gold label with a dark outline, as a template writes it.
constexpr const char* GoldLabel = R"({
  "name": "Label",
  "components": [ { "type": "Canvas", "Space": "Screen" } ],
  "children": [
    { "name": "Gold",
      "components": [
        { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
          "AnchoredPosition": [100, 100], "Size": [900, 500] },
        { "type": "Text", "Text": "l", "FontSize": 400, "Colour": [1, 0.8, 0.2, 1],
          "OutlineColour": [0.2, 0.1, 0, 1], "OutlineWidth": 30 } ] } ]
})";

TEST(GlCanvasRenderer, ATemplatesOutlineIsDrawnAndANegativeWidthRefused) {
    Platform::TemplateTestFolder assets{{&Platform::Ui::RegisterUiTypes}, {{"Label.prefab.json", GoldLabel}}};
    const auto label = assets.Loader.Load<Platform::Template>("Label");
    ASSERT_NE(label, nullptr) << assets.Loader.LastError();
    CanvasDrawing drawing;
    drawing.player.Start();
    GameObject& copy = drawing.scene.Instantiate(label->Root());
    const Text& text = *copy.FindChild("Gold")->GetComponent<Text>();
    EXPECT_EQ(text.OutlineColour(), glm::vec4(0.2f, 0.1f, 0, 1));
    EXPECT_EQ(text.OutlineWidth(), 30.0f);
    const Texture2D picture = drawing.Draw();
    int gold = 0;
    int outline = 0;
    for (int x = 50; x < 200; ++x) {
        const glm::u8vec4 p = picture.GetPixel(x, 200);
        gold += Near(p, Bytes({1, 0.8f, 0.2f, 1})) ? 1 : 0;
        outline += Near(p, Bytes({0.2f, 0.1f, 0, 1})) ? 1 : 0;
    }
    // The stem is gold; 15 pixels of outline ring it on both sides, less their soft edges.
    EXPECT_GT(gold, 10);
    EXPECT_GE(outline, 2 * 12);
    EXPECT_THROW(Text().SetOutlineWidth(-1.0f), std::invalid_argument);
}

TEST(GlCanvasRenderer, AButtonTintsItsImageByItsState) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    Image& image = drawing.Panel("Button", canvas.GameObject(), {0, 0}, {400, 400}, {1, 1, 1, 1});
    auto& button = image.GameObject().AddComponent<Platform::Ui::Button>();
    button.SetTints({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.6f, 0.6f, 0.5f});
    drawing.player.Start();
    EXPECT_TRUE(Near(drawing.Draw().GetPixel(100, 100), {255, 255, 255, 255}));
    button.SetInteractable(false);
    // Half of 60 % white over the sky.
    const glm::vec4 expected = glm::vec4(0.6f) * 0.5f + Sky * 0.5f;
    EXPECT_TRUE(Near(drawing.Draw().GetPixel(100, 100), Bytes(expected)))
        << Show(drawing.Draw().GetPixel(100, 100));
}

TEST(GlCanvasRenderer, SpritesAreUploadedOnceFreedWithTheSpriteAndPlainWithoutPixels) {
    CanvasDrawing drawing;
    Canvas& canvas = drawing.NewCanvas();
    auto leaf = GroveTests::ReferenceInterface::LeafSprite();
    Image& image = drawing.Panel("Leaf", canvas.GameObject(), {0, 0}, {540, 540}, {1, 1, 1, 1});
    image.SetSprite(leaf);
    // A sprite loaded headless: its size and no pixels.
    Image& headless = drawing.Panel("Headless", canvas.GameObject(), {540, 0}, {540, 540}, {0, 0, 1, 1});
    headless.SetSprite(std::make_shared<Platform::Sprite>("Trees/Oak", 64, 64));
    drawing.player.Start();
    drawing.Draw();
    const Texture2D picture = drawing.Draw();
    EXPECT_EQ(drawing.renderer.SpriteUploads(), 1);
    EXPECT_EQ(drawing.renderer.SpriteTextureCount(), 1u);
    EXPECT_TRUE(Near(picture.GetPixel(400, 100), glm::u8vec4(0, 0, 255, 255)))
        << Show(picture.GetPixel(400, 100));
    // The leaf's own corner is transparent: the sky shows; beside its vein it is green.
    EXPECT_TRUE(Near(picture.GetPixel(2, 2), Bytes(Sky)));
    EXPECT_GT(picture.GetPixel(150, 150).y, picture.GetPixel(150, 150).x + 60)
        << Show(picture.GetPixel(150, 150));

    image.SetSprite(nullptr);
    leaf.reset();
    const Texture2D after = drawing.Draw();
    EXPECT_EQ(drawing.renderer.SpriteTextureCount(), 0u);
    EXPECT_TRUE(Near(after.GetPixel(150, 150), glm::u8vec4(255)));
}

TEST(GlCanvasRenderer, CanvasesDrawInSortOrderThenInTheOrderEnabled) {
    CanvasDrawing drawing;
    struct Layer {
        int SortOrder;
        glm::vec4 Colour;
    };
    const std::vector<Layer> layers{
        {2, {1, 0, 0, 1}}, {0, {0, 1, 0, 1}}, {2, {0, 0, 1, 1}}, {1, {1, 1, 0, 1}}};
    float x = 0;
    for (const Layer& layer : layers) {
        Canvas& canvas = drawing.NewCanvas();
        canvas.SetSortOrder(layer.SortOrder);
        // Each canvas covers the middle and a strip of its own to the left of it.
        drawing.Panel("Cover", canvas.GameObject(), {x, 800}, {1080 - x, 300}, layer.Colour);
        x += 200;
    }
    drawing.player.Start();
    const Texture2D picture = drawing.Draw();
    // Blue came last of the two at 2: it is on top.
    EXPECT_TRUE(Near(picture.GetPixel(500, 480), {0, 0, 255, 255})) << Show(picture.GetPixel(500, 480));
    // Red (2) is over green (0) in its own strip, yellow (1) over green too.
    EXPECT_TRUE(Near(picture.GetPixel(50, 480), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(picture.GetPixel(150, 480), {255, 0, 0, 255}));
}

// The 3D renderer calls both draws inside its own passes.
TEST(GlCanvasRenderer, DrawingLeavesTheDepthTestAndCullingAsItFoundThem) {
    CanvasDrawing drawing;
    Canvas& screen = drawing.NewCanvas();
    drawing.Panel("Panel", screen.GameObject(), {0, 0}, {100, 100}, {1, 0, 0, 1});
    Canvas& world = drawing.NewCanvas("World");
    world.SetSpace(Platform::Ui::CanvasSpace::World);
    drawing.Panel("Panel", world.GameObject(), {0, 0}, {100, 100}, {1, 0, 0, 1});
    Platform::Camera& camera = drawing.scene.CreateObject("Camera").AddComponent<Platform::Camera>();
    drawing.player.Start();
    for (const bool on : {true, false}) {
        for (const GLenum capability : {GLenum(GL_DEPTH_TEST), GLenum(GL_CULL_FACE)}) {
            on ? glEnable(capability) : glDisable(capability);
            drawing.renderer.DrawScreen(drawing.scene, {540, 960}, {540, 960}, drawing.stats);
            EXPECT_EQ(glIsEnabled(capability) == GL_TRUE, on) << capability;
            drawing.renderer.DrawWorld(drawing.scene, camera, camera.ProjectionMatrix() * camera.ViewMatrix(),
                                       drawing.stats);
            EXPECT_EQ(glIsEnabled(capability) == GL_TRUE, on) << capability;
            EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
            EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A world canvas 2 x 1 world units, 5 units ahead of a camera at the origin.
class WorldCanvasDrawing : public ::testing::Test {
protected:
    WorldCanvasDrawing() {
        camera.GameObject().SetPosition({0, 0, 0});
        canvas.SetSpace(Platform::Ui::CanvasSpace::World);
        canvas.SetWorldSize({400, 200});
        canvas.SetWorldUnitsPerUnit(0.005f);
        canvas.GameObject().SetPosition({0, 0, 5});
        GameObject& left = drawing.Widget("Left", canvas.GameObject(), {0, 0}, {200, 200});
        left.AddComponent<Image>().SetColour({1, 0, 0, 1});
        drawing.player.Start();
    }

    Texture2D Draw(float clearDepth = 1.0f) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 540, 960);
        glClearColor(Sky.x, Sky.y, Sky.z, Sky.w);
        glClearDepthf(clearDepth);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepthf(1.0f);
        const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        drawing.renderer.DrawWorld(drawing.scene, camera, viewProjection, drawing.stats);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GroveTests::ReadFramebuffer({540, 960});
    }
    // Where a world point lands in the window.
    glm::ivec2 PixelOf(const glm::vec3& world) {
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    CanvasDrawing drawing;
    Platform::Camera& camera = drawing.scene.CreateObject("Camera").AddComponent<Platform::Camera>();
    Canvas& canvas = drawing.NewCanvas("Label");
};

TEST_F(WorldCanvasDrawing, ItsWidgetsLieWhereItsUnitsAreInTheWorld) {
    canvas.SetFaceCamera(false);
    const Texture2D picture = Draw();
    // The left half of the canvas: x from -1 to 0 world units.
    const glm::ivec2 inside = PixelOf({-0.5f, 0.0f, 5.0f});
    const glm::ivec2 rightHalf = PixelOf({0.5f, 0.0f, 5.0f});
    EXPECT_TRUE(Near(picture.GetPixel(inside.x, inside.y), {255, 0, 0, 255}))
        << Show(picture.GetPixel(inside.x, inside.y));
    EXPECT_TRUE(Near(picture.GetPixel(rightHalf.x, rightHalf.y), Bytes(Sky)));
    EXPECT_EQ(drawing.stats.DrawCalls, 1);
}

TEST_F(WorldCanvasDrawing, ACanvasFacingTheCameraTurnsToItAndOneThatDoesNotShowsItsEdge) {
    // Turned a quarter about the vertical: edge-on to the camera.
    canvas.GameObject().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    canvas.SetFaceCamera(false);
    const glm::ivec2 inside = PixelOf({-0.5f, 0.0f, 5.0f});
    EXPECT_TRUE(Near(Draw().GetPixel(inside.x, inside.y), Bytes(Sky)));
    canvas.SetFaceCamera(true);
    EXPECT_TRUE(Near(Draw().GetPixel(inside.x, inside.y), {255, 0, 0, 255}));
}

TEST_F(WorldCanvasDrawing, ItsTextIsDrawnAndCutToAScrollViewport) {
    GameObject& list = drawing.Widget("List", canvas.GameObject(), {200, 0}, {200, 100});
    GameObject& content = drawing.Widget("Content", list, {0, 0}, {200, 300});
    Text& text = drawing.Widget("Words", content, {0, 0}, {200, 300}).AddComponent<Text>();
    text.SetString("HHH HHH HHH HHH");
    text.SetFontSize(60);
    text.SetColour({0, 0, 0, 1});
    list.AddComponent<Platform::Ui::ScrollView>().SetContent(content.GetComponent<RectTransform>());
    const Texture2D picture = Draw();
    // The right half of the canvas, x from 0 to 1 and y from 0.5 down to -0.5: its upper half is
    // the viewport, where the letters are; below it they are cut away.
    int inside = 0;
    int below = 0;
    const glm::ivec2 topLeft = PixelOf({0.0f, 0.5f, 5.0f});
    const glm::ivec2 bottomRight = PixelOf({1.0f, -0.5f, 5.0f});
    const int middle = (topLeft.y + bottomRight.y) / 2;
    for (int y = topLeft.y; y < bottomRight.y; ++y) {
        // The canvas reaches a little past the window's right edge.
        for (int x = topLeft.x; x < std::min(bottomRight.x, 540); ++x) {
            if (picture.GetPixel(x, y).x < 60) {
                // The row that the cut crosses is left out.
                inside += y < middle ? 1 : 0;
                below += y > middle ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(below, 0);
}

TEST_F(WorldCanvasDrawing, NearerGeometryHidesItWithTheDepthTest) {
    const glm::ivec2 inside = PixelOf({-0.5f, 0.0f, 5.0f});
    // A depth buffer cleared to the near plane stands for a wall right in front of the camera.
    EXPECT_TRUE(Near(Draw(0.0f).GetPixel(inside.x, inside.y), Bytes(Sky)));
    EXPECT_TRUE(Near(Draw(1.0f).GetPixel(inside.x, inside.y), {255, 0, 0, 255}));
}

TEST_F(WorldCanvasDrawing, ACanvasThatIsNotDepthTestedShowsOverNearerGeometry) {
    canvas.SetDepthTested(false);
    const glm::ivec2 inside = PixelOf({-0.5f, 0.0f, 5.0f});
    EXPECT_TRUE(Near(Draw(0.0f).GetPixel(inside.x, inside.y), {255, 0, 0, 255}));
}

} // namespace
} // namespace UiTests
