/*
 * Checks which widget a pointer position reaches and what a button makes of the press, drag and
 * release that follow. The fixture lays out a small panel of overlapping widgets and names points
 * that each fall on a known combination of them. Some cases ask the canvas for the target under a
 * point; others send events straight to a button, which keeps receiving them after the pointer has
 * left it. The last cases cover the scene's lists of enabled components and the order in which
 * several canvases are asked.
 */
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/PointerTarget.h"
#include "Platform/Ui/ScrollView.h"
#include "Tests/Platform/Ui/UiTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::PointerEvent;
using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::PointerTarget;
using Platform::Ui::RectTransform;

PointerEvent At(glm::vec2 point) {
    return PointerEvent{point};
}

// A panel with two buttons side by side, a label inside the first, and a cover over the first
// one's right edge that was added after them; behind all, a backdrop that lets the pointer through.
class PanelTest : public ::testing::Test {
protected:
    PanelTest() {
        backdrop.GameObject().AddComponent<Image>().SetRaycastTarget(false);
        panel.GameObject().AddComponent<Image>();
        for (RectTransform* button : {&ok, &cancel}) {
            button->GameObject().AddComponent<Image>();
            button->GameObject().AddComponent<Button>();
        }
        label.GameObject().AddComponent<Image>();
        cover.GameObject().AddComponent<Image>();
        // Started only once every widget has its components.
        ui.player.Start();
    }

    // The result is dereferenced unchecked, so `widget` must be one that was given a Button: `ok`
    // or `cancel`.
    Button& ButtonOf(RectTransform& widget) { return *widget.GameObject().GetComponent<Button>(); }
    Image& ImageOf(RectTransform& widget) { return *widget.GameObject().GetComponent<Image>(); }
    // Press, drag through `path`, release at its last point; what the dispatch does, frame by frame.
    void Gesture(PointerTarget& receiver, std::vector<glm::vec2> path) {
        // `path` must hold at least one point. Its first point is sent both as the press and as a
        // drag, and all events go to `receiver` wherever the point lies, with no new hit test
        // here.
        receiver.PointerDown(At(path.front()));
        for (const glm::vec2& point : path) {
            receiver.PointerDrag(At(point));
        }
        receiver.PointerUp(At(path.back()));
    }
    // Counts the clicks of `widget`'s button.
    int& Clicks(RectTransform& widget) {
        int& count = clicks.emplace_back(0);
        // The listener keeps a reference to an element of `clicks`, which stays valid only while
        // the vector does not reallocate.
        ButtonOf(widget).Clicked().AddListener([&count] { ++count; });
        return count;
    }

    // Declared first because the widget members below are created through it. Their order matters
    // too: a parent must exist before its children, and a later sibling lies on top.
    UiTestScene ui;
    RectTransform& backdrop = ui.Widget("Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& panel = ui.Widget("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 600}});
    // Positions are relative to the parent, so with the panel at (100, 100) this button covers x
    // 150 to 350 and y 150 to 300.
    RectTransform& ok = ui.Widget("Ok", {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 150}}, &panel.GameObject());
    RectTransform& cancel =
        ui.Widget("Cancel", {{0, 0}, {0, 0}, {0, 0}, {300, 50}, {200, 150}}, &panel.GameObject());
    RectTransform& label = ui.Widget("Label", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, &ok.GameObject());
    // Covers x 300 to 400 and y 200 to 350, and so hides the lower part of the first button's last
    // 50 units.
    RectTransform& cover =
        ui.Widget("Cover", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 150}}, &panel.GameObject());
    // Room for eight counters up front keeps the references given out by Clicks valid; a ninth
    // call in one case could move them.
    std::vector<int> clicks = [] {
        std::vector<int> reserved;
        reserved.reserve(8);
        return reserved;
    }();

    const glm::vec2 onOk{250, 250};
    const glm::vec2 onCancel{500, 175};
    // x = 320 lies in both the button (up to 350) and the cover (from 300).
    const glm::vec2 onCoverOverOk{320, 250};
    const glm::vec2 onLabel{170, 170};
    const glm::vec2 onPanelOnly{650, 650};
    const glm::vec2 onNothing{900, 1500};
};

TEST_F(PanelTest, TheTopmostWidgetThatTakesThePointerGetsIt) {
    EXPECT_EQ(ui.canvas.HitTest(onOk), &ButtonOf(ok));
    EXPECT_EQ(ui.canvas.HitTest(onCancel), &ButtonOf(cancel));
    // The later sibling lies on top; a child's press goes to the button it is in.
    EXPECT_EQ(ui.canvas.HitTest(onCoverOverOk), &ImageOf(cover));
    EXPECT_EQ(ui.canvas.HitTest(onLabel), &ButtonOf(ok));
    // HitItem names the item actually on top, the label, while HitTest names the target that
    // receives the press, here the button around it.
    ASSERT_NE(ui.canvas.HitItem(onLabel), nullptr);
    EXPECT_EQ(ui.canvas.HitItem(onLabel)->Transform, &label);
    EXPECT_EQ(ui.canvas.HitTest(onPanelOnly), &ImageOf(panel));
    // The backdrop lets the pointer through, so the press is the world's.
    EXPECT_EQ(ui.canvas.HitTest(onNothing), nullptr);

    // From here on the layers are taken away one by one, and each step builds on the one before.
    ImageOf(cover).SetRaycastTarget(false);
    EXPECT_EQ(ui.canvas.HitTest(onCoverOverOk), &ButtonOf(ok));
    ImageOf(cover).SetRaycastTarget(true);
    // With the button disabled, the image on the same object still takes the pointer.
    ButtonOf(ok).SetEnabled(false);
    EXPECT_EQ(ui.canvas.HitTest(onOk), &ImageOf(ok));
    ok.GameObject().SetActive(false);
    EXPECT_EQ(ui.canvas.HitTest(onOk), &ImageOf(panel));
    ui.canvas.SetEnabled(false);
    EXPECT_EQ(ui.canvas.HitTest(onPanelOnly), nullptr);
}

TEST_F(PanelTest, AReleaseOverTheSameButtonClicksItsListenersInOrder) {
    std::vector<int> order;
    ButtonOf(ok).Clicked().AddListener([&order] { order.push_back(1); });
    ButtonOf(ok).Clicked().AddListener([&order] { order.push_back(2); });
    // The cast relies on the topmost target at this point being the button, as the case above
    // checks.
    Button& button = *static_cast<Button*>(ui.canvas.HitTest(onOk));
    button.PointerDown(At(onOk));
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(button.Tint(), button.PressedTint());
    // The release is at another point, over the label, which still counts as the same button.
    button.PointerUp(At(onLabel));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(button.Tint(), button.NormalTint());
}

TEST_F(PanelTest, APressDraggedOffAndReleasedElsewhereDoesNotClick) {
    int& okClicks = Clicks(ok);
    int& cancelClicks = Clicks(cancel);
    Button& button = ButtonOf(ok);
    button.PointerDown(At(onOk));
    button.PointerDrag(At(onCancel));
    // Leaving the button ends its pressed look at once, before any release.
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(button.Tint(), button.NormalTint());
    button.PointerUp(At(onCancel));
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 0);

    // Off and back on again clicks; a release where another widget lies over it does not.
    Gesture(button, {onOk, onPanelOnly, onOk});
    EXPECT_EQ(okClicks, 1);
    // The release point is inside the button's rectangle, yet the cover is on top there, so what
    // counts is the hit test and not the rectangle.
    Gesture(button, {onOk, onCoverOverOk});
    EXPECT_EQ(okClicks, 1);
    // A release with no press before it is no click.
    button.PointerUp(At(onOk));
    EXPECT_EQ(okClicks, 1);
}

TEST_F(PanelTest, AButtonThatIsNotInteractableTakesThePointerAndIgnoresIt) {
    int& okClicks = Clicks(ok);
    Button& button = ButtonOf(ok);
    button.SetInteractable(false);
    EXPECT_EQ(button.Tint(), button.DisabledTint());
    // It still blocks the pointer, so the press does not fall through to the panel behind.
    EXPECT_EQ(ui.canvas.HitTest(onOk), &button);
    Gesture(button, {onOk, onOk});
    EXPECT_EQ(okClicks, 0);
    EXPECT_FALSE(button.Pressed());

    // Turned off during a press: the release does nothing; back on, it clicks again.
    button.SetInteractable(true);
    button.PointerDown(At(onOk));
    // Turning it off drops the press, and turning it on again before the release does not bring
    // the press back.
    button.SetInteractable(false);
    button.SetInteractable(true);
    button.PointerUp(At(onOk));
    EXPECT_EQ(okClicks, 0);
    Gesture(button, {onOk});
    EXPECT_EQ(okClicks, 1);
}

TEST_F(PanelTest, CanvasesAndPointerTargetsAreInTheScenesListsWhileEnabled) {
    std::vector<Platform::Ui::Canvas*> canvases(ui.scene.Enabled<Platform::Ui::Canvas>().begin(),
                                                ui.scene.Enabled<Platform::Ui::Canvas>().end());
    EXPECT_THAT(canvases, ::testing::ElementsAre(&ui.canvas));
    std::size_t targets = 0;
    for (PointerTarget* target : ui.scene.Enabled<PointerTarget>()) {
        targets += target != nullptr ? 1 : 0;
    }
    // Six images and two buttons. The backdrop's image counts although it lets the pointer
    // through, as the list goes by enabled state alone.
    EXPECT_EQ(targets, 8u);
    panel.GameObject().SetActive(false);
    targets = 0;
    for (PointerTarget* target : ui.scene.Enabled<PointerTarget>()) {
        targets += target != nullptr ? 1 : 0;
    }
    // Deactivating the panel takes its children along, which leaves just the backdrop's image.
    EXPECT_EQ(targets, 1u);
}

TEST_F(PanelTest, TheTopmostCanvasOfTheSceneTakesThePressFirst) {
    Platform::GameObject& dialogObject = ui.scene.CreateObject("Dialog");
    auto& dialog = dialogObject.AddComponent<Platform::Ui::Canvas>();
    auto& shade = ui.scene.CreateObject("Shade", &dialogObject).AddComponent<RectTransform>();
    // Anchored across the full width and the upper half of the canvas; the zero size below adds
    // nothing to that span.
    shade.SetAnchors({0, 0}, {1, 0.5f});
    shade.SetSize({0, 0});
    Image& shadeImage = shade.GameObject().AddComponent<Image>();

    dialog.SetSortOrder(1);
    EXPECT_EQ(Platform::Ui::Canvas::HitTest(ui.scene, onOk), &shadeImage);
    // Now the dialog lies underneath and gets only what the first canvas leaves.
    dialog.SetSortOrder(-1);
    EXPECT_EQ(Platform::Ui::Canvas::HitTest(ui.scene, onOk), &ButtonOf(ok));
    // x = 900 is right of the panel, which ends at 700, so the first canvas has no taker and the
    // shade behind it is reached.
    EXPECT_EQ(Platform::Ui::Canvas::HitTest(ui.scene, {900, 800}), &shadeImage);
    // y = 1500 is below the shade as well, so neither canvas takes it.
    EXPECT_EQ(Platform::Ui::Canvas::HitTest(ui.scene, onNothing), nullptr);
}

} // namespace
} // namespace UiTests
