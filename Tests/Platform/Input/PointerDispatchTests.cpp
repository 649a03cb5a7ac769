/*
 * Follows a pointer press from the player's input to whatever receives it, a widget on the canvas
 * or a collider in the world. Tests queue presses, moves and releases, then step the player to
 * have them delivered, and compare the journal that probe components write. What took the press
 * keeps the later drags and the release wherever the pointer goes, unless it is destroyed or
 * deactivated first. Widgets come before colliders, and among colliders the nearest enabled one
 * under the pointer wins. The last tests check a button's borders pixel by pixel at three screen
 * scales.
 */
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Tests/Platform/Ui/UiTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace InputTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object> down|drag|up x,y" for each pointer hook its object gets.
class PointerProbe : public Platform::ComponentOf<PointerProbe> {
public:
    // Set by the test before the first press; Note writes through it without a check for null.
    std::vector<std::string>* Journal = nullptr;

protected:
    void OnPointerDown(const Platform::PointerEvent& event) override { Note("down", event); }
    void OnPointerDrag(const Platform::PointerEvent& event) override { Note("drag", event); }
    void OnPointerUp(const Platform::PointerEvent& event) override { Note("up", event); }

private:
    // The conversion to int drops fractions, so expected positions computed elsewhere must be cut
    // the same way.
    void Note(const char* what, const Platform::PointerEvent& event) {
        Journal->push_back(GameObject().Name() + " " + what + " " +
                           std::to_string(int(event.ScreenPosition.x)) + "," +
                           std::to_string(int(event.ScreenPosition.y)));
    }
};

// Fails every press it hears.
class ThrowingProbe : public Platform::ComponentOf<ThrowingProbe> {
protected:
    void OnPointerDown(const Platform::PointerEvent&) override {
        throw std::runtime_error("the press failed");
    }
};

// A widget that takes the pointer and writes what it gets, as PointerProbe does.
class WidgetProbe : public Platform::ComponentOf<WidgetProbe, Platform::Ui::PointerTarget> {
public:
    std::vector<std::string>* Journal = nullptr;

    // Claims the pointer in this widget's area, which keeps the press from going on to the
    // colliders.
    bool TakesPointer() const override { return true; }
    void PointerDown(const Platform::PointerEvent&) override {
        Journal->push_back(GameObject().Name() + " down");
    }
    void PointerDrag(const Platform::PointerEvent&) override {
        Journal->push_back(GameObject().Name() + " drag");
    }
    void PointerUp(const Platform::PointerEvent&) override {
        Journal->push_back(GameObject().Name() + " up");
    }
};

// A camera at the origin looking along +z over a 1080 x 1920 screen with an empty canvas; targets
// are placed in front of it and pressed where they appear.
class PointerDispatchTest : public ::testing::Test {
protected:
    // The scene owns the camera; the pointer kept here is for turning world points into screen
    // points. It is given no tag, which matters to the test with two cameras.
    PointerDispatchTest() { camera = &ui.scene.CreateObject("Camera").AddComponent<Platform::Camera>(); }

    Platform::GameObject& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        Platform::GameObject& object = Probed(name, position);
        object.AddComponent<Platform::SphereCollider>().SetRadius(radius);
        return object;
    }
    Platform::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        Platform::GameObject& object = Probed(name, position);
        object.AddComponent<Platform::BoxCollider>().SetSize(size);
        return object;
    }
    // Gives an object a place and a journal but no collider, so on its own it can't be hit; Sphere
    // and Box add the shape.
    Platform::GameObject& Probed(const std::string& name, const glm::vec3& position) {
        Platform::GameObject& object = ui.scene.CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<PointerProbe>().Journal = &journal;
        return object;
    }
    glm::vec2 ScreenPointOf(const glm::vec3& world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }

    UiTests::UiTestScene ui;
    Platform::Camera* camera = nullptr;
    std::vector<std::string> journal;
    // The screen's centre: straight along the camera's axis.
    const glm::vec2 centre{540.0f, 960.0f};
    // The top left corner, where nothing is.
    const glm::vec2 corner{5.0f, 5.0f};
};

TEST_F(PointerDispatchTest, AWidgetThatTakesThePointerGetsThePressBeforeTheColliderBehindIt) {
    Sphere("Tree", {0, 0, 10});
    UiTests::Placement middle;
    middle.Size = {400.0f, 400.0f};
    ui.Widget("Panel", middle).GameObject().AddComponent<WidgetProbe>().Journal = &journal;
    ui.player.Start();

    // The press reaches the panel in the first step; the second step, without new input, gives the
    // drag.
    ui.player.SendPress(centre);
    ui.player.Step();
    ui.player.Step();
    // Released at the corner, far off the panel, yet the panel hears the release because it took
    // the press.
    ui.player.SendRelease(corner);
    ui.player.Step();

    EXPECT_THAT(journal, ElementsAre("Panel down", "Panel drag", "Panel up"));
}

TEST_F(PointerDispatchTest, AWidgetThatLetsThePointerThroughLeavesThePressToTheCollider) {
    Sphere("Tree", {0, 0, 10});
    UiTests::Placement middle;
    middle.Size = {400.0f, 400.0f};
    // An image that is no raycast target is passed over, so the search goes on to the sphere
    // behind it.
    ui.Widget("Backdrop", middle).GameObject().AddComponent<Platform::Ui::Image>().SetRaycastTarget(false);
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.Step();

    EXPECT_THAT(journal, ElementsAre("Tree down 540,960"));
}

struct PickCase {
    const char* Name;
    // Two targets on the camera's axis, made in this order.
    glm::vec3 First;
    glm::vec3 Second;
    bool SecondIsBox;
    bool FirstDisabled;
    // The object that gets the press, or none.
    std::optional<std::string> Picked;
};

// GoogleTest finds this overload by the type of its argument and prints the name in failures in
// place of the raw bytes.
void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.Name;
}

class PointerPickTest : public PointerDispatchTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PointerPickTest, APressGoesToTheNearestEnabledColliderUnderThePointer) {
    const PickCase& pick = GetParam();
    Platform::GameObject& first = Sphere("First", pick.First);
    if (pick.SecondIsBox) {
        Box("Second", pick.Second, glm::vec3(1.0f));
    } else {
        Sphere("Second", pick.Second);
    }
    // The object stays active with its probe; with just the collider off, the press must pass
    // through it to what lies behind.
    first.GetComponent<Platform::SphereCollider>()->SetEnabled(!pick.FirstDisabled);
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.Step();

    if (pick.Picked) {
        EXPECT_THAT(journal, ElementsAre(*pick.Picked + " down 540,960"));
    } else {
        EXPECT_THAT(journal, IsEmpty());
    }
}

// The first two cases swap the distances 5 and 10, so that the order of creation can't decide. In
// BoxInFrontOfSphere the box reaches from 3.5 to 4.5 and the sphere starts at 9.5.
// BothBesideThePointer puts spheres of radius 0.5 three units to each side, so the line along z
// misses both by 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPickTest,
    ::testing::Values(PickCase{"NearerMadeFirst", {0, 0, 5}, {0, 0, 10}, false, false, "First"},
                      PickCase{"NearerMadeSecond", {0, 0, 10}, {0, 0, 5}, false, false, "Second"},
                      PickCase{"BoxInFrontOfSphere", {0, 0, 10}, {0, 0, 4}, true, false, "Second"},
                      PickCase{"SphereInFrontOfBox", {0, 0, 4}, {0, 0, 10}, true, false, "First"},
                      PickCase{"NearerOneDisabled", {0, 0, 5}, {0, 0, 10}, false, true, "Second"},
                      PickCase{"BothBesideThePointer", {3, 0, 10}, {-3, 0, 10}, false, false, std::nullopt},
                      PickCase{"BehindTheCamera", {0, 0, -5}, {0, 0, -10}, false, false, std::nullopt},
                      PickCase{"BeyondTheFarDistance", {0, 0, 150}, {0, 0, 200}, true, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PointerDispatchTest, AHeldPointerDragsEveryFrameEvenWithoutMovingAndReleasesOffTheObject) {
    Sphere("Tree", {0, 0, 10});
    Sphere("Other", {2, 0, 10});
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.Step();
    // Two frames without input still give two drags at the place of the press.
    ui.player.Step(2);
    const glm::vec2 overOther = ScreenPointOf({2, 0, 10});
    ui.player.SendMove(corner);
    ui.player.Step();
    // Move and release fall in one frame, so the release alone is written, at its new position,
    // with no drag in between. It goes to Tree although the pointer is over Other by then.
    ui.player.SendMove(overOther);
    ui.player.SendRelease(overOther);
    ui.player.Step(2);

    const std::string release = std::to_string(int(overOther.x)) + "," + std::to_string(int(overOther.y));
    EXPECT_THAT(journal, ElementsAre("Tree down 540,960", "Tree drag 540,960", "Tree drag 540,960",
                                     "Tree drag 5,5", "Tree up " + release));
}

TEST_F(PointerDispatchTest, APressOnNothingStartsNothingEvenWhenThePointerMovesOntoAnObject) {
    Sphere("Tree", {0, 0, 10});
    ui.player.Start();

    ui.player.SendPress(corner);
    ui.player.Step();
    // The press began at the corner over nothing, so this move finds no target to drag and picks
    // none either.
    ui.player.SendMove(centre);
    ui.player.Step(2);
    ui.player.SendRelease(centre);
    ui.player.Step();

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(ui.player.Host().Pointer().Pressing());
}

TEST_F(PointerDispatchTest, APressAndReleaseInOneFrameGiveBothInOrder) {
    Sphere("Tree", {0, 0, 10});
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.SendRelease(centre);
    // Both events arrive in the first frame; the second shows that no drag follows the release.
    ui.player.Step(2);

    EXPECT_THAT(journal, ElementsAre("Tree down 540,960", "Tree up 540,960"));
}

// The object carries two components that hear the press. One throws, the other must still get the
// press, the drag and the release, and the error lands in the log.
TEST_F(PointerDispatchTest, AHookThatThrowsEndsOnlyItsOwnCallAndThePressGoesOn) {
    Platform::GameObject& tree = ui.scene.CreateObject("Tree");
    tree.SetPosition({0, 0, 10});
    tree.AddComponent<Platform::SphereCollider>();
    tree.AddComponent<ThrowingProbe>();
    tree.AddComponent<PointerProbe>().Journal = &journal;
    ui.player.Start();
    Platform::LogCapture log;

    ui.player.SendPress(centre);
    ui.player.Step(2);
    ui.player.SendRelease(centre);
    ui.player.Step();

    EXPECT_THAT(journal, ElementsAre("Tree down 540,960", "Tree drag 540,960", "Tree up 540,960"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "the press failed"));
}

enum class Ending { Destroyed, Deactivated, ParentDeactivated };

void PrintTo(Ending ending, std::ostream* out) {
    // These texts also serve as test names through PrintToStringParamName, so they must be unique
    // and hold no spaces.
    switch (ending) {
    case Ending::Destroyed:
        *out << "Destroyed";
        break;
    case Ending::Deactivated:
        *out << "Deactivated";
        break;
    case Ending::ParentDeactivated:
        *out << "ParentDeactivated";
        break;
    }
}

class PointerTargetGoneTest : public PointerDispatchTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PointerTargetGoneTest, ATargetThatGoesDuringAPressEndsItQuietlyAndTheNextPressWorks) {
    Platform::GameObject& parent = ui.scene.CreateObject("Parent");
    Platform::GameObject& tree = Sphere("Tree", {0, 0, 10});
    tree.SetParent(&parent);
    // Rock stands behind Tree on the same line, so it can be hit once Tree is gone, and a wrongly
    // redirected drag or release would show up in the journal.
    Sphere("Rock", {0, 0, 20});
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.Step();
    switch (GetParam()) {
    case Ending::Destroyed:
        ui.scene.Destroy(tree);
        break;
    case Ending::Deactivated:
        tree.SetActive(false);
        break;
    case Ending::ParentDeactivated:
        // Nothing is changed on the tree itself; the inactive parent alone is enough to end its
        // press.
        parent.SetActive(false);
        break;
    }
    ui.player.Step(2);
    // The old press is over by now, so this release goes to nobody, neither Tree nor Rock.
    ui.player.SendRelease(centre);
    ui.player.Step();
    ui.player.SendPress(centre);
    ui.player.SendRelease(centre);
    ui.player.Step();

    // A destroyed object is there until the end of the frame: it hears that frame's drag.
    if (GetParam() == Ending::Destroyed) {
        EXPECT_THAT(journal, ElementsAre("Tree down 540,960", "Tree drag 540,960", "Rock down 540,960",
                                         "Rock up 540,960"));
    } else {
        EXPECT_THAT(journal, ElementsAre("Tree down 540,960", "Rock down 540,960", "Rock up 540,960"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerTargetGoneTest,
                         ::testing::Values(Ending::Destroyed, Ending::Deactivated, Ending::ParentDeactivated),
                         ::testing::PrintToStringParamName());

TEST_F(PointerDispatchTest, TheCameraTaggedMainPicksRatherThanTheFirstOne) {
    Platform::GameObject& main = ui.scene.CreateObject("MainCamera");
    // The tag decides, not the order: the fixture's untagged camera was made first.
    main.SetTag("MainCamera");
    // At x = 100 the centre of the screen looks at a different sphere than it does from the
    // origin, so the journal tells which camera picked.
    main.SetPosition({100, 0, 0});
    main.AddComponent<Platform::Camera>();
    Sphere("InFrontOfFirst", {0, 0, 10});
    Sphere("InFrontOfMain", {100, 0, 10});
    ui.player.Start();

    ui.player.SendPress(centre);
    ui.player.Step();

    EXPECT_THAT(journal, ElementsAre("InFrontOfMain down 540,960"));
}

// A button of 200 x 100 units, its top-left corner 300 units from the canvas's left and 500 from
// its top, inside a panel that places it; a wall behind it fills the camera's view. The canvas
// scales the units by the screen (1080 x 1920 units, powers of two so that every edge falls on a
// whole pixel): the button holds the pixels from its first row and column up to, not including,
// the row and column where its size ends.
struct EdgeScreen {
    const char* Name;
    int Width;
    int Height;
    // Width divided by the 1080 units of the canvas, for example 540 / 1080 = 0.5.
    float PixelsPerUnit;
};

void PrintTo(const EdgeScreen& screen, std::ostream* out) {
    *out << screen.Name;
}

// Builds the button in front of the wall for one screen size and starts the player; a click on the
// button is then counted, and a press beside it is written down by the wall.
class WidgetEdgeTest : public ::testing::TestWithParam<EdgeScreen> {
protected:
    WidgetEdgeTest() : ui(GetParam().Width, GetParam().Height) {
        ui.scene.CreateObject("Camera").AddComponent<Platform::Camera>();
        Platform::GameObject& wall = ui.scene.CreateObject("Wall");
        wall.SetPosition({0, 0, 50});
        wall.AddComponent<Platform::BoxCollider>().SetSize({1000, 1000, 1});
        wall.AddComponent<PointerProbe>().Journal = &journal;
        // Places things from the parent's top-left corner, with y going down. The panel at (200,
        // 400) and the button at (100, 100) inside it add up to (300, 500) on the canvas.
        const UiTests::Placement topLeft{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
        UiTests::Placement panel = topLeft;
        panel.Position = {200, 400};
        panel.Size = {600, 600};
        UiTests::Placement button = topLeft;
        button.Position = {100, 100};
        button.Size = {200, 100};
        Platform::GameObject& buttonObject =
            ui.Widget("Button", button, &ui.Widget("Panel", panel).GameObject()).GameObject();
        buttonObject.AddComponent<Platform::Ui::Image>();
        buttonObject.AddComponent<Platform::Ui::Button>().Clicked().AddListener([this] { ++clicks; });
        ui.player.Start();
    }

    UiTests::UiTestScene ui;
    std::vector<std::string> journal;
    int clicks = 0;
};

TEST_P(WidgetEdgeTest, ThePixelsOnAWidgetsEdgesAreItsAndThoseJustBeyondThemAreNot) {
    const float scale = GetParam().PixelsPerUnit;
    // At a scale of 0.5 min is (150, 250) and max is (250, 300): the button holds columns 150 to
    // 249 and rows 250 to 299, and max itself lies outside.
    const glm::vec2 min = glm::vec2(300, 500) * scale;
    const glm::vec2 max = glm::vec2(500, 600) * scale;
    const glm::vec2 middle = (min + max) / 2.0f;
    struct Point {
        const char* Where;
        glm::vec2 At;
        bool OnTheButton;
    };
    const Point points[] = {
        {"its left column", {min.x, middle.y}, true},
        {"the column left of it", {min.x - 1, middle.y}, false},
        {"its right column", {max.x - 1, middle.y}, true},
        {"the column right of it", {max.x, middle.y}, false},
        {"its top row", {middle.x, min.y}, true},
        {"the row above it", {middle.x, min.y - 1}, false},
        {"its bottom row", {middle.x, max.y - 1}, true},
        {"the row below it", {middle.x, max.y}, false},
        {"its top-left pixel", min, true},
        {"its bottom-right pixel", max - 1.0f, true},
        {"diagonally past its bottom-right pixel", max, false},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.Where);
        clicks = 0;
        journal.clear();
        ui.player.SendPress(point.At);
        ui.player.Step();
        ui.player.SendRelease(point.At);
        ui.player.Step();
        // On the button, a press and a release in place click it; beside it they reach the wall.
        EXPECT_EQ(clicks, point.OnTheButton ? 1 : 0);
        // The wall hears a down and an up, two lines; the release comes in the very next frame,
        // which leaves none for a drag.
        EXPECT_EQ(journal.size(), point.OnTheButton ? 0u : 2u);
    }

    // A press on the edge released just beyond it is no click; released on the opposite edge, it is.
    clicks = 0;
    ui.player.SendPress(min);
    ui.player.Step();
    ui.player.SendRelease(max);
    ui.player.Step();
    EXPECT_EQ(clicks, 0);
    ui.player.SendPress(min);
    ui.player.Step();
    // Both corners are the button's own: a click needs the press and the release on it, not in the
    // same place.
    ui.player.SendRelease(max - 1.0f);
    ui.player.Step();
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetEdgeTest,
                         ::testing::Values(EdgeScreen{"HalfTheUnits", 540, 960, 0.5f},
                                           EdgeScreen{"OnePixelAUnit", 1080, 1920, 1.0f},
                                           EdgeScreen{"TwiceTheUnits", 2160, 3840, 2.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace InputTests
