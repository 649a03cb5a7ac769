#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ScrollView.h"
#include "Tests/Platform/Ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::PointerEvent;
using Platform::Ui::Button;
using Platform::Ui::CanvasItem;
using Platform::Ui::RectTransform;
using Platform::Ui::ScrollView;

constexpr int RowCount = 25;
constexpr float RowPitch = 100.0f;

// A list of 25 button rows 90 units high, 100 apart, in a viewport 1000 units high at y = 200, on
// a half-size phone screen (one pixel is two units).
class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        list.GameObject().AddComponent<Platform::Ui::Image>();
        for (int i = 0; i < RowCount; ++i) {
            RectTransform& row =
                ui.Widget("Row" + std::to_string(i),
                          {{0, 0}, {1, 0}, {0.5f, 0}, {0, RowPitch * static_cast<float>(i)}, {-20, 90}},
                          &content.GameObject());
            row.GameObject().AddComponent<Platform::Ui::Image>();
            row.GameObject().AddComponent<Button>();
            rows.push_back(&row);
        }
        view.SetContent(&content);
        ui.player.Start();
    }

    // Screen pixels of a point given in units.
    static glm::vec2 Pixels(glm::vec2 units) { return units * 0.5f; }
    Button* RowButton(int index) {
        return rows[static_cast<std::size_t>(index)]->GameObject().GetComponent<Button>();
    }
    const CanvasItem& ItemOf(const RectTransform& row) {
        for (const CanvasItem& item : ui.canvas.Items()) {
            if (item.Transform == &row) {
                return item;
            }
        }
        throw std::logic_error("not laid out");
    }
    // A point in units on the middle of row `index` as it lies now.
    glm::vec2 OnRow(int index) {
        const Platform::Ui::Rect rect = rows[static_cast<std::size_t>(index)]->Rect();
        return (rect.Min + rect.Max) / 2.0f;
    }

    UiTestScene ui{540, 960};
    RectTransform& list = ui.Widget("List", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {800, 1000}});
    ScrollView& view = list.GameObject().AddComponent<ScrollView>();
    RectTransform& content = ui.Widget(
        "Content", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, RowPitch* RowCount}}, &list.GameObject());
    std::vector<RectTransform*> rows;
    // Between row 0 and row 1: only the list's own image is there.
    const glm::vec2 inFirstGap = Pixels({500, 295});
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithThePointerWithinItsBounds) {
    ASSERT_EQ(ui.canvas.HitTest(inFirstGap), &view);
    EXPECT_FLOAT_EQ(view.MaxScroll(), RowPitch * RowCount - 1000);

    view.PointerDown(PointerEvent{inFirstGap});
    view.PointerDrag(PointerEvent{inFirstGap + glm::vec2(7, -100)});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 200);
    EXPECT_FLOAT_EQ(rows[0]->Rect().Min.y, 0);
    EXPECT_FLOAT_EQ(rows[3]->Rect().Min.y, 300);
    // Far past the end, and back past the start: held at both ends.
    view.PointerDrag(PointerEvent{inFirstGap + glm::vec2(0, -5000)});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 1500);
    EXPECT_FLOAT_EQ(rows[24]->Rect().Max.y, 200 + 1000 - 10);
    view.PointerUp(PointerEvent{inFirstGap + glm::vec2(0, 400)});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
    // After the release the pointer moves nothing.
    view.PointerDrag(PointerEvent{inFirstGap + glm::vec2(0, -100)});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsByStepsWithinTheBounds) {
    view.PointerWheel(PointerEvent{inFirstGap}, -2);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 240);
    view.PointerWheel(PointerEvent{inFirstGap}, 1);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 120);
    view.PointerWheel(PointerEvent{inFirstGap}, 10);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
    view.PointerWheel(PointerEvent{inFirstGap}, -100);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 1500);
}

// The wheel as the player sends it: through the frame's pointer phase to the list under the
// pointer, over its gaps and its rows alike, and to nothing elsewhere.
TEST_F(ScrollViewTest, TheWheelFromThePlayerScrollsTheListUnderThePointerAndClamps) {
    struct Turn {
        glm::vec2 Where;
        float Notches;
        float Scroll;
    };
    const glm::vec2 offTheList = Pixels({50, 100});
    const Turn turns[] = {
        {inFirstGap, -2, 240}, {Pixels(OnRow(3)), -1, 360},    {offTheList, -5, 360},    {inFirstGap, 1, 240},
        {inFirstGap, 100, 0},  {Pixels(OnRow(5)), -100, 1500}, {inFirstGap, 0.5f, 1440},
    };
    for (const Turn& turn : turns) {
        ui.player.SendWheel(turn.Where, turn.Notches);
        ui.player.Step();
        EXPECT_FLOAT_EQ(view.ScrollPosition(), turn.Scroll)
            << "after " << turn.Notches << " at " << turn.Where.x << ", " << turn.Where.y;
    }
}

TEST_F(ScrollViewTest, TurnsOfTheWheelWithinOneFrameAddUp) {
    ui.player.SendWheel(inFirstGap, -1);
    ui.player.SendWheel(inFirstGap, -2);
    ui.player.SendMove(inFirstGap);
    ui.player.SendWheel(inFirstGap, -1);
    ui.player.Step();
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 480);
}

TEST_F(ScrollViewTest, ContentShrinkingUnderTheViewPullsItsPositionBack) {
    view.SetScrollPosition(1400);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 1400);
    content.SetSize({0, 1200});
    EXPECT_FLOAT_EQ(view.MaxScroll(), 200);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 200);
    content.SetSize({0, 600});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
    view.PointerWheel(PointerEvent{inFirstGap}, -3);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreHiddenFromTheEyeAndThePointer) {
    // Rows 0..9 fill the viewport (200..1200); row 10 begins at its bottom edge.
    EXPECT_TRUE(ItemOf(*rows[9]).Visible());
    EXPECT_FALSE(ItemOf(*rows[10]).Visible());
    EXPECT_FALSE(ItemOf(*rows[12]).Visible());
    EXPECT_EQ(ui.canvas.HitTest(Pixels(OnRow(12))), nullptr);
    EXPECT_EQ(ui.canvas.HitTest(Pixels(OnRow(3))), RowButton(3));

    view.SetScrollPosition(700);
    EXPECT_TRUE(ItemOf(*rows[12]).Visible());
    EXPECT_EQ(ui.canvas.HitTest(Pixels(OnRow(12))), RowButton(12));
    EXPECT_FALSE(ItemOf(*rows[2]).Visible());
    EXPECT_EQ(ui.canvas.HitTest(Pixels(OnRow(2))), nullptr);

    // Row 14 straddles the bottom edge: only its part inside takes the pointer.
    view.SetScrollPosition(450);
    const Platform::Ui::Rect straddling = rows[14]->Rect();
    ASSERT_LT(straddling.Min.y, 1200);
    ASSERT_GT(straddling.Max.y, 1200);
    EXPECT_TRUE(ItemOf(*rows[14]).Visible());
    EXPECT_EQ(ItemOf(*rows[14]).Clip, list.Rect());
    EXPECT_EQ(ui.canvas.HitTest(Pixels({500, 1195})), RowButton(14));
    EXPECT_EQ(ui.canvas.HitTest(Pixels({500, 1205})), nullptr);
}

TEST_F(ScrollViewTest, ARowClicksOnlyWhereItShows) {
    int clicks = 0;
    RowButton(4)->Clicked().AddListener([&clicks] { ++clicks; });
    const glm::vec2 onRow4 = Pixels(OnRow(4));
    RowButton(4)->PointerDown(PointerEvent{onRow4});
    RowButton(4)->PointerUp(PointerEvent{onRow4});
    EXPECT_EQ(clicks, 1);
    // The viewport shrinks under it while held: the release where it was is not over it any more.
    RowButton(4)->PointerDown(PointerEvent{onRow4});
    list.SetSize({800, 300});
    RowButton(4)->PointerUp(PointerEvent{onRow4});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, APressOnARowDragsTheListAndThenClicksNoMore) {
    int clicks = 0;
    Button& row = *RowButton(3);
    row.Clicked().AddListener([&clicks] { ++clicks; });
    const glm::vec2 onRow3 = Pixels(OnRow(3));
    ASSERT_EQ(ui.canvas.HitTest(onRow3), &row);

    // A finger's small wobble is still a tap.
    row.PointerDown(PointerEvent{onRow3});
    row.PointerDrag(PointerEvent{onRow3 + glm::vec2(0, -5)});
    row.PointerUp(PointerEvent{onRow3 + glm::vec2(0, -5)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 10);

    // Past the slop the press is the list's, even when it comes back over the row.
    view.SetScrollPosition(0);
    row.PointerDown(PointerEvent{onRow3});
    row.PointerDrag(PointerEvent{onRow3 + glm::vec2(0, -100)});
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 200);
    EXPECT_FALSE(row.Pressed());
    row.PointerDrag(PointerEvent{onRow3});
    row.PointerUp(PointerEvent{onRow3});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);

    // The wheel over a row turns the list.
    row.PointerWheel(PointerEvent{onRow3}, -1);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 120);
}

} // namespace
} // namespace UiTests
