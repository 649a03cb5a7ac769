/*
 * Checks the tree of game objects in a scene: lookup by path, tag and component type, moves
 * between parents, and the moves that are refused. Most tests need just a bare scene, since these
 * calls take effect at once without a player or a frame. The test on moving under an inactive
 * parent uses JournalRun, because it has to see Disable and Enable. A refused call throws
 * GameError and must leave both trees as they were.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Platform::GameError;
using Platform::GameObject;
using ::testing::ElementsAre;

// Two empty types for lookups by type: Marker is added to objects, while Other never is and must
// not be found.
class Marker : public Platform::ComponentOf<Marker> {};
class Other : public Platform::ComponentOf<Other> {};

// Allows a distance of 1e-4, since positions that pass through a rotation and a scale are not
// exact in floating point.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << actual.x << "," << actual.y << "," << actual.z;
}

TEST(GameObject, PathsFindChildrenByNameAndIndex) {
    Platform::Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& panel = canvas.CreateChild("Panel");
    panel.CreateChild("Row");
    // Siblings may share a name. The index counts from 0, so Row[1] is this one.
    GameObject& second = panel.CreateChild("Row");
    GameObject& button = second.CreateChild("Button");

    EXPECT_EQ(scene.Find("Canvas/Panel/Row[1]/Button"), &button);
    EXPECT_EQ(canvas.FindChild("Panel/Row[1]"), &second);
    // Path leaves out the index, so it does not tell the two rows apart.
    EXPECT_EQ(button.Path(), "Canvas/Panel/Row/Button");
    // An index past the end, an unknown name, an index that is no number, an empty index and a
    // trailing slash all give null and do not throw.
    const char* misses[] = {"Canvas/Panel/Row[2]", "Canvas/Nothing", "Canvas/Panel/Row[x]",
                            "Canvas/Panel/Row[]", "Canvas/"};
    for (const char* path : misses) {
        EXPECT_EQ(scene.Find(path), nullptr) << path;
    }
    EXPECT_EQ(canvas.FindChild(""), nullptr);

    // A single name finds an active object anywhere.
    EXPECT_EQ(scene.Find("Button"), &button);
    // The button itself stays active, but its parent no longer is. That hides it from a search by
    // bare name, while a full path still leads through inactive objects.
    second.SetActive(false);
    EXPECT_EQ(scene.Find("Button"), nullptr);
    EXPECT_EQ(scene.Find("Canvas/Panel/Row[1]/Button"), &button);
}

TEST(GameObject, ComponentsAreFoundDepthFirstSelfFirst) {
    Platform::Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& a = root.CreateChild("A");
    GameObject& deep = a.CreateChild("Deep");
    GameObject& b = root.CreateChild("B");
    Marker& deepMarker = deep.AddComponent<Marker>();
    Marker& bMarker = b.AddComponent<Marker>();
    // Deep is found before B although it lies one level lower, because A's whole branch is
    // searched first.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &deepMarker);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);

    a.SetActive(false);
    // Switching off A hides Deep's marker below it; passing true includes inactive objects again.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &bMarker);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deepMarker);
    EXPECT_THAT(scene.FindObjectsOfType<Marker>(), ElementsAre(&bMarker));
    EXPECT_THAT(scene.FindObjectsOfType<Marker>(true), ElementsAre(&deepMarker, &bMarker));
}

TEST(GameObject, ReparentingKeepsTheWorldPlacementUnlessToldOtherwise) {
    Platform::Scene scene;
    GameObject& holder = scene.CreateObject("Holder");
    holder.SetLocalPosition({10.0f, 0.0f, 0.0f});
    holder.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    holder.SetLocalScale(glm::vec3(2.0f));
    GameObject& item = scene.CreateObject("Item");
    item.SetLocalPosition({10.0f, 2.0f, 0.0f});

    // Holder doubles, turns by 90 degrees about z and shifts by 10 along x. Undoing that for the
    // world point (10, 2, 0) gives (0, 2, 0), then (2, 0, 0), then the local (1, 0, 0).
    item.SetParent(&holder);
    ExpectNear(item.Position(), {10.0f, 2.0f, 0.0f});
    ExpectNear(item.LocalPosition(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(scene.Roots().size(), 1u);

    // With false the local placement is kept instead, so (1, 0, 0) is now read as a world position
    // and the item moves.
    item.SetParent(nullptr, false);
    ExpectNear(item.Position(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST(GameObject, ImpossibleParentsAreRefusedAndChangeNothing) {
    Platform::Scene scene;
    Platform::Scene otherScene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& child = root.CreateChild("Child");
    GameObject& foreign = otherScene.CreateObject("Foreign");
    // Made without a scene, so neither the template nor its part belongs to one.
    GameObject templ("Template");
    GameObject& templChild = templ.CreateChild("Part");

    // Refused in turn: a parent below the object itself, the object as its own parent, a parent in
    // another scene, a template's part as a root, a template moved into a scene, and a new object
    // under another scene's parent.
    EXPECT_THROW(root.SetParent(&child), GameError);
    EXPECT_THROW(root.SetParent(&root), GameError);
    EXPECT_THROW(child.SetParent(&foreign), GameError);
    EXPECT_THROW(templChild.SetParent(nullptr), GameError);
    EXPECT_THROW(templ.SetParent(&root), GameError);
    EXPECT_THROW(scene.CreateObject("Stray", &foreign), GameError);

    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(templChild.Parent(), &templ);
    EXPECT_EQ(templ.ChildCount(), 1u);
    // The failed CreateObject must leave no stray root behind, nor a child under foreign.
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(foreign.ChildCount(), 0u);
}

TEST(GameObject, MovingUnderAnInactiveParentDeactivates) {
    JournalRun run;
    GameObject& hidden = run.Scene.CreateObject("Hidden");
    hidden.SetActive(false);
    MomentProbe& item = run.ProbedObject("Item");
    run.Player.Start();
    run.Take();

    // The move disables the item at once, without a frame. Its own flag stays on, so moving back
    // out enables it again, with no second Create.
    item.GameObject().SetParent(&hidden);
    EXPECT_FALSE(item.GameObject().ActiveInHierarchy());
    EXPECT_TRUE(item.GameObject().ActiveSelf());
    item.GameObject().SetParent(nullptr);
    EXPECT_THAT(run.Take(), ElementsAre("Item.Disable", "Item.Enable"));
}

TEST(GameObject, TagsFindTheFirstActiveObject) {
    Platform::Scene scene;
    GameObject& first = scene.CreateObject("First");
    GameObject& second = scene.CreateObject("Second");
    first.SetTag("Player");
    second.SetTag("Player");
    EXPECT_EQ(scene.FindWithTag("Player"), &first);
    first.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), &second);
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(second.Tag(), "Player");
    // An object that was never given a tag reports this default.
    EXPECT_EQ(scene.CreateObject("Third").Tag(), "Untagged");
}

TEST(Component, ATemplatesComponentHasNoScene) {
    GameObject templ("Template");
    Marker& marker = templ.AddComponent<Marker>();
    // Scene throws here, while the component's own object can still be reached.
    EXPECT_THROW(marker.Scene(), GameError);
    EXPECT_EQ(&marker.GameObject(), &templ);
}

} // namespace
} // namespace CoreTests
