/*
 * Loads prefab files as templates and checks the object tree they become, the fields of its
 * components and the copies made from it. The fixture loads one tree before each of its tests.
 * Three of them only read that tree; the fourth instantiates it twice in a headless player's scene
 * and compares both copies with the original, which must not change. The rotation test stands
 * apart, with small files of its own that hold nothing but a rotation.
 */
#include "Tests/Platform/Assets/AssetTestTypes.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <glm/gtc/epsilon.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so the tests may use the tree
    // without checking it again.
    void SetUp() override {
        tree = loader.Load<Template>("Trees/Tree_00");
        ASSERT_NE(tree, nullptr) << loader.LastError();
    }

    // Compares each component with an absolute tolerance, as a turn by 90 degrees in floats leaves
    // tiny remainders where zeros are expected.
    static bool Near(const glm::vec3& a, const glm::vec3& b) {
        return glm::all(glm::epsilonEqual(a, b, 1e-5f));
    }

    // Headers are enough here: sprites are compared by identity and their pixels are not read.
    AssetLoader loader{FixtureAssets(), MakeTestRegistry(), AssetLoader::DecodeMode::HeaderOnly};
    std::shared_ptr<Template> tree;
};

} // namespace

TEST_F(TemplateTest, HierarchyAndTransformsAreAsWritten) {
    const GameObject& root = tree->Root();
    EXPECT_EQ(tree->Name(), "Tree_00");
    EXPECT_EQ(root.Name(), "Tree_00");
    EXPECT_EQ(root.OwnerScene(), nullptr);
    EXPECT_EQ(root.Tag(), "Tree");
    EXPECT_EQ(root.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root.LocalScale(), glm::vec3(2, 2, 2));
    // 90 degrees about Y turns +X to -Z.
    EXPECT_TRUE(Near(root.LocalRotation() * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)));

    ASSERT_EQ(root.ChildCount(), 2u);
    const GameObject& model = root.Child(0);
    EXPECT_EQ(model.Name(), "Model");
    EXPECT_EQ(model.Tag(), "Untagged");
    // The constructor of glm::quat takes w first, so this is the identity. The files write w last,
    // as the rotation test shows.
    EXPECT_EQ(model.LocalRotation(), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(model.ChildCount(), 1u);
    const GameObject& leaves = model.Child(0);
    EXPECT_EQ(leaves.Name(), "Leaves");
    // This is the object's own flag. The copies made in the instantiation test must inherit it.
    EXPECT_FALSE(leaves.ActiveSelf());
    EXPECT_EQ(leaves.LocalPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(root.Child(1).Name(), "Label");
    EXPECT_EQ(root.Child(1).Tag(), "Label");

    // One probe is disabled and the other enabled. The instantiation test relies on this pair to
    // tell which hooks each kind receives.
    ASSERT_NE(model.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(model.GetComponent<Probe>()->Enabled());
    EXPECT_TRUE(root.GetComponent<Probe>()->Enabled());
}

TEST_F(TemplateTest, FieldsHoldTheirValuesAssetsAndObjectsOfTheTemplate) {
    const GameObject& root = tree->Root();
    const Mover* mover = root.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->Speed, 2.5f);
    EXPECT_EQ(mover->Count, 3);
    EXPECT_TRUE(mover->Flag);
    EXPECT_EQ(mover->Label, "oak");
    // 1e300 lies far beyond the range of a float, so the check fails if the value passes through
    // one on its way to the field.
    EXPECT_DOUBLE_EQ(mover->Weight, 1e300);
    EXPECT_EQ(mover->Offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(mover->Colour, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_THAT(mover->Steps, ::testing::ElementsAre(1, 2, 3));

    // References are compared by address: a path in the file has to end at the very object or
    // component within this tree, not at an equal one.
    EXPECT_EQ(mover->Target.Get(), root.FindChild("Model/Leaves"));
    EXPECT_EQ(mover->Self.Get(), &root);
    EXPECT_EQ(mover->Buddy.Get(), root.FindChild("Model")->GetComponent<Probe>());
    ASSERT_EQ(mover->Waypoints.size(), 3u);
    EXPECT_EQ(mover->Waypoints[0].Get(), root.FindChild("Model"));
    EXPECT_EQ(mover->Waypoints[1].Get(), root.FindChild("Label"));
    // An empty reference keeps its place in the list, which is why the size above is 3 and not 2.
    EXPECT_FALSE(mover->Waypoints[2]);

    // Referenced assets are the loader's own, shared objects.
    EXPECT_EQ(mover->Icon, loader.Load<Sprite>("Sprites/Checker"));
    EXPECT_EQ(mover->Spawn, loader.Load<Template>("Prefabs/Label"));
    EXPECT_EQ(mover->Spawn->Root().Tag(), "Label");
}

TEST_F(TemplateTest, LoadingRunsNoHooks) {
    // The cast gives both elements one pointer type, without which the loop could not deduce the
    // type of the braced list. The two objects carry the enabled and the disabled probe, so
    // neither kind may have run a hook.
    for (const GameObject* object :
         {&tree->Root(), static_cast<const GameObject*>(tree->Root().FindChild("Model"))}) {
        const Probe* probe = object->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->CreateCount + probe->EnableCount + probe->StartCount, 0) << object->Name();
    }
}

TEST_F(TemplateTest, InstantiateMakesALiveCopyWithReferencesIntoTheCopy) {
    HeadlessPlayer player;
    Scene& scene = player.Scene();
    player.Start();
    GameObject& first = scene.Instantiate(tree->Root(), glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0));
    // Two copies are needed: references that led to the template or to the first copy would show
    // up in the second.
    GameObject& second = scene.Instantiate(tree->Root(), glm::vec3(-5, 0, -5), glm::quat(1, 0, 0, 0));
    player.Step();

    EXPECT_EQ(first.Name(), "Tree_00(Clone)");
    // The position passed to Instantiate replaces the template's own (1, 2, 3) and is not added to
    // it.
    EXPECT_EQ(first.Position(), glm::vec3(5, 0, 5));
    for (GameObject* copy : {&first, &second}) {
        const Mover* mover = copy->GetComponent<Mover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->Target.Get(), copy->FindChild("Model/Leaves"));
        EXPECT_EQ(mover->Self.Get(), copy);
        EXPECT_EQ(mover->Buddy.Get(), copy->FindChild("Model")->GetComponent<Probe>());
        EXPECT_EQ(mover->Waypoints[1].Get(), copy->FindChild("Label"));
        EXPECT_EQ(mover->Icon, loader.Load<Sprite>("Sprites/Checker"));
        EXPECT_EQ(mover->Label, "oak");

        // The copy lives: the enabled probe got its moments, the disabled one only its creation.
        const Probe* rootProbe = copy->GetComponent<Probe>();
        EXPECT_EQ(rootProbe->CreateCount, 1);
        EXPECT_EQ(rootProbe->EnableCount, 1);
        EXPECT_EQ(rootProbe->StartCount, 1);
        const Probe* modelProbe = copy->FindChild("Model")->GetComponent<Probe>();
        EXPECT_EQ(modelProbe->CreateCount, 1);
        EXPECT_EQ(modelProbe->EnableCount, 0);
        // The leaves are switched off in the file, so they stay inactive in a copy even though
        // their parents are active.
        EXPECT_FALSE(copy->FindChild("Model/Leaves")->ActiveInHierarchy());
    }
    // The template itself stays untouched and outside the scene.
    EXPECT_EQ(tree->Root().GetComponent<Probe>()->CreateCount, 0);
    // Making the copies must not redirect the template's own references.
    EXPECT_EQ(tree->Root().GetComponent<Mover>()->Target.Get(), tree->Root().FindChild("Model/Leaves"));
    EXPECT_EQ(tree->Root().OwnerScene(), nullptr);
}

TEST(TemplateRotation, EulerDegreesTurnAboutZThenXThenYAndQuaternionsAreXyzw) {
    struct Case {
        const char* Rotation;
        glm::vec3 Turned; // where (0, 0, 1) ends up
    };
    // Three numbers are Euler angles in degrees, four a quaternion. The values 0.7071068 are the
    // sine and cosine of 45 degrees, half of a 90 degree turn about Y. The row with 2 and 2 has
    // length 2.828, and dividing by it gives the same quaternion.
    const Case cases[] = {
        {"[0, 0, 0]", {0, 0, 1}},
        {"[0, 90, 0]", {1, 0, 0}},
        {"[90, 0, 0]", {0, -1, 0}},
        // X first would leave (0, -1, 0) where Y cannot move it; Y first would give (1, 0, 0).
        {"[90, 90, 0]", {0, -1, 0}},
        // Z first moves nothing on the Z axis; then Y carries it to +X.
        {"[0, 90, 90]", {1, 0, 0}},
        {"[0, 0.7071068, 0, 0.7071068]", {1, 0, 0}},
        {"[0, 2, 0, 2]", {1, 0, 0}}, // normalised
    };
    TempAssetFolder folder;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Row i becomes the file R/Ti, from which the second loop loads it again. All the files
        // are written before the loader is made.
        folder.Write("R/T" + std::to_string(i) + ".prefab.json",
                     std::string("{ \"rotation\": ") + cases[i].Rotation + " }");
    }
    // No registry is passed, as these templates have no components.
    AssetLoader loader(folder.Root());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto rotated = loader.Load<Template>("R/T" + std::to_string(i));
        ASSERT_NE(rotated, nullptr) << loader.LastError();
        const glm::vec3 turned = rotated->Root().LocalRotation() * glm::vec3(0, 0, 1);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(turned, cases[i].Turned, 1e-5f)))
            << cases[i].Rotation << " gave " << turned.x << ", " << turned.y << ", " << turned.z;
    }
}
