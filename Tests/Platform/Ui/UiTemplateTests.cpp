/*
 * Checks that a JSON prefab describing a UI tree loads into a template, and that copies of it
 * behave as a live UI. The fixture writes a small picture and the Store prefab into a test folder,
 * and its loader turns them into a `Template`. One test reads fields straight off that template;
 * another instantiates it in a headless player and checks layout, hits and scrolling. The last
 * feeds in bad prefabs and tells apart those that fail to load from those that load and log errors
 * once instantiated.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"
#include "Platform/Ui/UiTypes.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Ui {
namespace {

using ::testing::HasSubstr;

// A store panel: a title, a close button, and a list of two rows in a scroll view.
constexpr const char* Store = R"({
  "name": "Store",
  "components": [ { "type": "Canvas", "Space": "Screen", "Match": 1, "FitInside": true, "SortOrder": 2 } ],
  "children": [
    { "name": "Panel",
      "components": [
        { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5],
          "AnchoredPosition": [0, 0], "Size": [-80, -400] },
        { "type": "Image", "Sprite": "@Pictures/Panel", "Colour": [1, 0.98, 0.92, 0.95], "RaycastTarget": true,
          "Border": [1, 1, 2, 1], "BorderScale": 2 } ],
      "children": [
        { "name": "Title",
          "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
              "AnchoredPosition": [0, 40], "Size": [-80, 100] },
            { "type": "Text", "Text": "Mağaza — Sklep — Geschäft", "FontSize": 72, "Bold": true,
              "HorizontalAlignment": "Centre", "VerticalAlignment": "Middle", "Wrap": false,
              "Colour": [0.2, 0.15, 0.1, 1] } ] },
        { "name": "Close",
          "components": [
            { "type": "RectTransform", "AnchorMin": [1, 0], "AnchorMax": [1, 0], "Pivot": [1, 0],
              "AnchoredPosition": [-20, 20], "Size": [140, 140] },
            { "type": "Image", "Colour": [0.45, 0.3, 0.2, 1] },
            { "type": "Button", "Interactable": false, "NormalTint": [1, 1, 1, 1],
              "PressedTint": [0.8, 0.8, 0.8, 1], "DisabledTint": [0.5, 0.5, 0.5, 0.5] } ] },
        { "name": "List",
          "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5],
              "AnchoredPosition": [0, 100], "Size": [-80, -400] },
            { "type": "Image", "Colour": [0, 0, 0, 0.1] },
            { "type": "ScrollView", "Content": "#Panel/List/Content", "WheelStep": 50 } ],
          "children": [
            { "name": "Content",
              "components": [
                { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
                  "Size": [0, 2000] } ],
              "children": [
                { "name": "Row", "components": [
                    { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
                      "Size": [0, 180] },
                    { "type": "Image", "enabled": false, "RaycastTarget": false } ] } ] } ] } ] } ]
})";

// A 4 x 4 grey picture.
std::string PanelPng() {
    // Four bytes a pixel, so 4 x 4 pixels take 64 bytes. All hold the same value, which makes the
    // picture uniform.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    const std::vector<std::uint8_t> png = PngWriter::Encode(4, 4, pixels);
    // Copied by iterator range, which keeps zero bytes; a copy through a C string would stop at
    // the first one in the PNG data.
    return {png.begin(), png.end()};
}

// Member order matters, since members are built top to bottom: the picture's bytes go into the
// folder, and the references point into `assets`. The player is destroyed first, while the assets
// still exist. Each test gets a fresh fixture, so files written by one are not seen by another.
class UiTemplateTest : public ::testing::Test {
protected:
    const std::string panelPng = PanelPng();
    // The UI types are registered so that names such as "Canvas" in the JSON resolve to
    // components. Files are written with their endings, but loaded without: "Prefabs/Store" finds
    // "Prefabs/Store.prefab.json".
    TemplateTestFolder assets{{&RegisterUiTypes},
                              {{"Pictures/Panel.png", panelPng}, {"Prefabs/Store.prefab.json", Store}}};
    TempFolder& folder = assets.Folder;
    AssetLoader& loader = assets.Loader;
    // Half of 1080 x 1920 in both directions, which gives the canvas its scale of 0.5 in the
    // layout test.
    HeadlessPlayer player{{.ScreenWidth = 540, .ScreenHeight = 960}};
};

// Reads the template's own objects without starting a player, so the values are those parsed from
// the JSON, before any scene runs them.
TEST_F(UiTemplateTest, DescribesACanvasWithEveryWidgetAndAllTheirFields) {
    const auto store = loader.Load<Template>("Prefabs/Store");
    ASSERT_NE(store, nullptr) << loader.LastError();
    const GameObject& root = store->Root();
    const Canvas& canvas = *root.GetComponent<Canvas>();
    EXPECT_EQ(canvas.Space(), CanvasSpace::Screen);
    EXPECT_EQ(canvas.Match(), 1.0f);
    EXPECT_TRUE(canvas.FitInside());
    EXPECT_EQ(canvas.SortOrder(), 2);

    const GameObject& panel = *root.FindChild("Panel");
    const RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    EXPECT_EQ(panelRect.AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(panelRect.Size(), glm::vec2(-80, -400));
    const Image& panelImage = *panel.GetComponent<Image>();
    // "@Pictures/Panel" has to resolve to the PNG in the folder. This one is an ASSERT because the
    // next check dereferences the sprite; a width of 4 then shows that the picture itself was
    // read.
    ASSERT_NE(panelImage.Sprite(), nullptr);
    EXPECT_EQ(panelImage.Sprite()->Width(), 4);
    EXPECT_EQ(panelImage.Colour(), glm::vec4(1, 0.98f, 0.92f, 0.95f));
    EXPECT_EQ(panelImage.Border(), glm::vec4(1, 1, 2, 1));
    EXPECT_EQ(panelImage.BorderScale(), 2.0f);
    // Slicing has no key of its own in the JSON. This image has a border and is sliced; the row
    // further down has none and is not.
    EXPECT_TRUE(panelImage.Sliced());

    // Paths start below the root, so "Store" itself is not part of them.
    const Text& title = *root.FindChild("Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title.String(), "Mağaza — Sklep — Geschäft");
    EXPECT_EQ(title.FontSize(), 72.0f);
    EXPECT_TRUE(title.Bold());
    EXPECT_EQ(title.Horizontal(), HorizontalAlignment::Centre);
    EXPECT_EQ(title.Vertical(), VerticalAlignment::Middle);
    EXPECT_FALSE(title.Wrap());
    EXPECT_EQ(title.Colour(), glm::vec4(0.2f, 0.15f, 0.1f, 1));

    const Button& close = *root.FindChild("Panel/Close")->GetComponent<Button>();
    EXPECT_FALSE(close.Interactable());
    EXPECT_EQ(close.PressedTint(), glm::vec4(0.8f, 0.8f, 0.8f, 1));
    // `Tint()` is the tint in effect, not a stored field: with `Interactable` false it is the
    // `DisabledTint` of the JSON.
    EXPECT_EQ(close.Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));

    const ScrollView& list = *root.FindChild("Panel/List")->GetComponent<ScrollView>();
    EXPECT_EQ(list.WheelStep(), 50.0f);
    // "#Panel/List/Content" is a path from the template's root to an object, and the reference
    // yields that object's `RectTransform`. The list is its parent, so the reference points to an
    // object nested below the one that holds it.
    EXPECT_EQ(list.Content().Get(), root.FindChild("Panel/List/Content")->GetComponent<RectTransform>());
    const Image& row = *root.FindChild("Panel/List/Content/Row")->GetComponent<Image>();
    EXPECT_FALSE(row.Enabled());
    EXPECT_FALSE(row.RaycastTarget());
    // Unset, an image is stretched whole.
    EXPECT_EQ(row.Border(), glm::vec4(0.0f));
    EXPECT_EQ(row.BorderScale(), 1.0f);
    EXPECT_FALSE(row.Sliced());
}

// Instantiates the template in a running scene, where anchors become pixels and input has an
// effect, and checks that the copy shares no mutable state with its template.
TEST_F(UiTemplateTest, ACopyLaysItselfOutOnTheScreenAndScrollsItsOwnContent) {
    const auto store = loader.Load<Template>("Prefabs/Store");
    ASSERT_NE(store, nullptr) << loader.LastError();
    player.Start();
    GameObject& copy = player.Scene().Instantiate(store->Root());
    Canvas& canvas = *copy.GetComponent<Canvas>();
    EXPECT_TRUE(canvas.FitInside());
    // Fitting a half-size screen: half a pixel a unit.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    RectTransform& close = *copy.FindChild("Panel/Close")->GetComponent<RectTransform>();
    // At half a pixel a unit the screen is 1080 x 1920 units. The panel is inset by 40 and 200
    // units, so it covers pixels (20, 100) to (520, 860). The button hangs from the panel's top
    // right corner: 10 pixels in, 10 down and 70 wide, which is (440, 110) to (510, 180). The
    // first hit point below lies inside that, the second half a pixel inside the panel's top left
    // corner.
    EXPECT_EQ(close.ScreenRect(), (Rect{{540 - 20 - 10 - 70, 100 + 10}, {540 - 20 - 10, 100 + 10 + 70}}));
    // Not interactable, and still the press's: the panel under it does not get it.
    EXPECT_EQ(canvas.HitTest({470, 140}), copy.FindChild("Panel/Close")->GetComponent<Button>());
    // A sliced panel takes the pointer over its whole rect, its corners' transparent pixels too.
    EXPECT_EQ(canvas.HitTest({20.5f, 100.5f}), copy.FindChild("Panel")->GetComponent<Image>());

    ScrollView& list = *copy.FindChild("Panel/List")->GetComponent<ScrollView>();
    // The copied list must refer to the copied content. Were it still tied to the template's,
    // scrolling the copy would move the template.
    ASSERT_EQ(list.Content().Get(), copy.FindChild("Panel/List/Content")->GetComponent<RectTransform>());
    // The view is 1920 - 400 for the panel, less 400 for the list: 1120 units high. Content of
    // 2000 leaves 880 to scroll.
    EXPECT_FLOAT_EQ(list.MaxScroll(), 2000 - (1920 - 400 - 400));
    // A negative wheel turn scrolls forward: 2 notches of `WheelStep` 50 make 100, well within the
    // 880.
    list.PointerWheel({}, -2);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 100);
    // Scrolling moves the content through its anchored position, so the template's must still be 0
    // after the copy has scrolled.
    EXPECT_FLOAT_EQ(
        store->Root().FindChild("Panel/List")->GetComponent<ScrollView>()->Content()->AnchoredPosition().y,
        0);

    Text& title = *copy.FindChild("Panel/Title")->GetComponent<Text>();
    ASSERT_EQ(title.Layout().Lines().size(), 1u);
    // The 25 characters at size 72 must measure more than 20 units each on average, so the letters
    // beyond ASCII and the dashes have to contribute real widths.
    EXPECT_GT(title.PreferredSize().x, 500.0f);
}

// An unknown name stops the load, which returns null and leaves a message. A number out of range
// loads, and is logged as an error when the template is instantiated.
TEST_F(UiTemplateTest, SettingsOutOfRangeAndUnknownNamesAreReported) {
    // The root has no "name", so it takes the file's: its copy is logged as "Bad(Clone)". Each
    // object has one bad setting, so each expected line can be traced to one object.
    folder.Write("Prefabs/Bad.prefab.json", R"({ "components": [ { "type": "Canvas", "Match": 2 } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "FontSize": -3 } ] },
                      { "name": "Sign", "components": [ { "type": "Canvas", "WorldSize": [-4, 1] } ] },
                      { "name": "Frame", "components": [ { "type": "Image", "Border": [-1, 0, 0, 0] } ] },
                      { "name": "Flat", "components": [ { "type": "Image", "BorderScale": 0 } ] } ] })");
    folder.Write("Prefabs/Misnamed.prefab.json",
                 R"({ "components": [ { "type": "Text", "HorizontalAlignment": "Center" } ] })");
    EXPECT_EQ(loader.Load<Template>("Prefabs/Misnamed"), nullptr);
    EXPECT_THAT(loader.LastError(), HasSubstr("expected \"Left\", \"Centre\" or \"Right\", not \"Center\""));

    const auto bad = loader.Load<Template>("Prefabs/Bad");
    ASSERT_NE(bad, nullptr) << loader.LastError();
    // Starts after the load, so the errors found below come from starting the player and
    // instantiating the template.
    LogCapture log;
    player.Start();
    player.Scene().Instantiate(bad->Root());
    // Looks for a part of an error's text, so neither the order of the lines nor what surrounds
    // the part matters.
    const auto logged = [&log](std::string_view text) {
        return std::ranges::any_of(log.Entries(), [&](const LogEntry& e) {
            return e.Level == LogLevel::Error && e.Text.find(text) != std::string::npos;
        });
    };
    // All five must be logged by the one `Instantiate`: a bad setting on one object does not keep
    // the others from being checked.
    EXPECT_TRUE(logged("canvas Bad(Clone): a match of 2"));
    EXPECT_TRUE(logged("text Bad(Clone)/Label: a font size of -3"));
    EXPECT_TRUE(logged("canvas Bad(Clone)/Sign: a world size of -4 x 1"));
    EXPECT_TRUE(logged("image Bad(Clone)/Frame: a border of [-1, 0, 0, 0]"));
    EXPECT_TRUE(logged("image Bad(Clone)/Flat: a border of [0, 0, 0, 0] at 0 units a pixel"));
    // The same limits set from code throw instead of logging. One negative side is enough to
    // refuse a border.
    EXPECT_THROW(Image().SetBorder({0, -2, 0, 0}), std::invalid_argument);
    EXPECT_THROW(Image().SetBorderScale(-1.0f), std::invalid_argument);
}

} // namespace
} // namespace Platform::Ui
