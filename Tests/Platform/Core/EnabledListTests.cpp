#include "Platform/Core/Component.h"
#include "Platform/Core/Listed.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Platform::GameObject;
using Platform::HeadlessPlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Listed classes of the kinds the engine will list: an abstract base with concrete shapes below
// it, a concrete listed class, and one listed below another (so in both lists).
class Shape : public Platform::Listed<Shape> {
public:
    std::string Label;
    std::function<void(Shape&)> WhenEnabled;

protected:
    void OnEnable() override {
        if (WhenEnabled) {
            WhenEnabled(*this);
        }
    }
};
class Ball : public Platform::ComponentOf<Ball, Shape> {};
class Box : public Platform::ComponentOf<Box, Shape> {};
class Grip : public Platform::Listed<Grip, Shape> {};
class Knob : public Platform::ComponentOf<Knob, Grip> {};
class Lamp : public Platform::ComponentOf<Lamp, Platform::Listed<Lamp>> {};
class Plain : public Platform::ComponentOf<Plain> {};

template <class T>
std::vector<std::string> Labels(const Platform::Scene& scene) {
    std::vector<std::string> labels;
    for (T* shape : scene.Enabled<T>()) {
        labels.push_back(shape->Label);
    }
    return labels;
}

struct EnabledListTest : ::testing::Test {
    template <class T>
    T& Add(const std::string& label, GameObject* parent = nullptr) {
        T& shape = player.Scene().CreateObject(label, parent).AddComponent<T>();
        shape.Label = label;
        return shape;
    }
    std::vector<std::string> Shapes() { return Labels<Shape>(player.Scene()); }

    HeadlessPlayer player;
};

TEST_F(EnabledListTest, HoldsTheEnabledComponentsOfActiveObjectsDerivedClassesIncluded) {
    Ball& ball = Add<Ball>("ball");
    Box& box = Add<Box>("box");
    Knob& knob = Add<Knob>("knob");
    Add<Box>("hidden").GameObject().SetActive(false);
    Add<Ball>("off").SetEnabled(false);
    player.Scene().CreateObject("lamp").AddComponent<Lamp>();
    player.Scene().CreateObject("plain").AddComponent<Plain>();
    // Nothing is listed before the scene starts: nothing is enabled yet.
    EXPECT_THAT(Shapes(), IsEmpty());

    player.Start();
    EXPECT_THAT(Shapes(), ElementsAre("ball", "box", "knob"));
    EXPECT_THAT(Labels<Grip>(player.Scene()), ElementsAre("knob"));
    EXPECT_EQ(player.Scene().Enabled<Lamp>().Count(), 1u);
    EXPECT_EQ(player.Scene().Enabled<Shape>().Count(), 3u);

    // Disabling or deactivating takes one out; enabling again puts it at the end.
    ball.SetEnabled(false);
    box.GameObject().SetActive(false);
    EXPECT_THAT(Shapes(), ElementsAre("knob"));
    ball.SetEnabled(true);
    box.GameObject().SetActive(true);
    EXPECT_THAT(Shapes(), ElementsAre("knob", "ball", "box"));

    // A destroyed one is out from the end of its frame on.
    player.Scene().Destroy(knob.GameObject());
    EXPECT_THAT(Shapes(), ElementsAre("knob", "ball", "box"));
    player.Step(1);
    EXPECT_THAT(Shapes(), ElementsAre("ball", "box"));
    EXPECT_THAT(Labels<Grip>(player.Scene()), IsEmpty());
}

TEST_F(EnabledListTest, FollowsTheActivityOfParentsAndNewCopies) {
    player.Start();
    GameObject& holder = player.Scene().CreateObject("holder");
    Add<Ball>("inner", &holder);
    Add<Box>("outer");
    holder.SetActive(false);
    EXPECT_THAT(Shapes(), ElementsAre("outer"));
    holder.SetActive(true);
    EXPECT_THAT(Shapes(), ElementsAre("outer", "inner"));

    GameObject templ("tree");
    templ.AddComponent<Ball>().Label = "copied";
    player.Scene().Instantiate(templ);
    EXPECT_THAT(Shapes(), ElementsAre("outer", "inner", "copied"));
}

TEST_F(EnabledListTest, AnOnEnableThatDisablesItsOwnComponentLeavesItOut) {
    Shape& shy = Add<Ball>("shy");
    shy.WhenEnabled = [](Shape& self) { self.SetEnabled(false); };
    Add<Box>("bold");
    player.Start();
    EXPECT_THAT(Shapes(), ElementsAre("bold"));
}

TEST_F(EnabledListTest, AWalkSkipsWhatIsDisabledBeforeItsTurnAndLeavesNewcomersForTheNextWalk) {
    std::vector<Shape*> shapes;
    for (const char* label : {"a", "b", "c", "d", "e", "f"}) {
        shapes.push_back(&Add<Ball>(label));
    }
    player.Start();
    Box* late = nullptr;

    std::vector<std::string> visited;
    for (Shape* shape : player.Scene().Enabled<Shape>()) {
        visited.push_back(shape->Label);
        if (shape->Label == "a") {
            // More than half of the list goes during the walk: its gaps must wait for the walk's end.
            shapes[2]->SetEnabled(false); // c, before its turn
            shapes[0]->SetEnabled(false); // a itself, while it is being visited
            shapes[4]->SetEnabled(false);
            shapes[5]->SetEnabled(false);
            late = &Add<Box>("late");
            // Disabled and enabled again during the walk: it moves to the end and waits too.
            shapes[1]->SetEnabled(false);
            shapes[1]->SetEnabled(true);
        }
    }
    EXPECT_THAT(visited, ElementsAre("a", "d"));
    ASSERT_NE(late, nullptr);
    EXPECT_THAT(Shapes(), ElementsAre("d", "late", "b"));
}

TEST_F(EnabledListTest, KeepsItsOrderWhileClosingTheGapsOfManyDisabled) {
    player.Start();
    std::vector<Shape*> shapes;
    for (int i = 0; i < 40; ++i) {
        shapes.push_back(&Add<Ball>(std::to_string(i)));
    }
    // Most go (the list closes its gaps on the way), then some come back, in a new order.
    for (int i = 0; i < 40; ++i) {
        if (i % 8 != 0) {
            shapes[i]->SetEnabled(false);
        }
    }
    EXPECT_THAT(Shapes(), ElementsAre("0", "8", "16", "24", "32"));
    shapes[9]->SetEnabled(true);
    shapes[8]->SetEnabled(false);
    shapes[1]->SetEnabled(true);
    shapes[8]->SetEnabled(true);
    for (int i = 0; i < 40; i += 8) {
        shapes[i]->SetEnabled(false);
    }
    shapes[0]->SetEnabled(true);
    EXPECT_THAT(Shapes(), ElementsAre("9", "1", "0"));
    EXPECT_EQ(player.Scene().Enabled<Shape>().Count(), 3u);
}

TEST_F(EnabledListTest, EachSceneListsOnlyItsOwn) {
    Add<Ball>("here");
    player.Start();
    HeadlessPlayer other;
    other.Scene().CreateObject("there").AddComponent<Ball>().Label = "there";
    other.Start();
    EXPECT_THAT(Shapes(), ElementsAre("here"));
    EXPECT_THAT(Labels<Shape>(other.Scene()), ElementsAre("there"));
    EXPECT_EQ(other.Scene().Enabled<Lamp>().Count(), 0u);
}

} // namespace
} // namespace CoreTests
