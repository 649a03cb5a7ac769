/*
 * Copies a small template hierarchy into a scene and checks what the copy keeps, where its
 * references point and when its components hear their first moments. The fixture builds the
 * template as a free-standing object beside a scene and links its parts to themselves, to each
 * other and to an object outside. The rule behind the reference tests is that a reference into the
 * copied hierarchy moves to the matching part of the copy, while one to anything else stays as it
 * is. The lifecycle tests read a journal shared by probes and backend, emptying it with Take
 * between steps.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/Ref.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Platform::GameError;
using Platform::GameObject;
using Platform::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds references of every kind a game component keeps. (Inside a component, GameObject names the
// accessor, so the type is written in full.)
class Linker : public Platform::ComponentOf<Linker> {
public:
    Ref<Platform::GameObject> ToSelf;
    Ref<Platform::GameObject> ToChild;
    Ref<Platform::GameObject> ToOutside;
    Ref<Linker> ToPeer;
    std::vector<Ref<Platform::GameObject>> Many;
    int Setting = 0;
};

// Builds its own list in its copy constructor, the way a component with derived data does.
class Rebuilder : public Platform::ComponentOf<Rebuilder> {
public:
    Rebuilder() = default;
    // Passes the source on to the base, since a hand-written copy constructor would otherwise
    // default-construct it. The vector grows without a reserve, so references already made move to
    // new storage while copying, and the repointing has to reach them at their final place.
    Rebuilder(const Rebuilder& other) : ComponentOf(other) {
        for (const Ref<Platform::GameObject>& target : other.Targets) {
            Targets.push_back(target);
        }
    }
    std::vector<Ref<Platform::GameObject>> Targets;
};

// Copies its references by assignment in its own copy constructor, through a scratch reference
// assigned more than once, the way hand-written copies often do.
class Assigner : public Platform::ComponentOf<Assigner> {
public:
    Assigner() = default;
    Assigner(const Assigner& other) : ComponentOf(other) {
        // The scratch is gone when the constructor returns, so Target has to be repointed by
        // itself and not through the reference it was assigned from.
        Ref<Platform::GameObject> scratch;
        scratch = other.Target;
        scratch = other.Target;
        Target = scratch;
        Target = other.Target;
        Moved = Ref<Platform::GameObject>(other.Moved);
        Outside = other.Outside;
    }
    Ref<Platform::GameObject> Target;
    Ref<Platform::GameObject> Moved;
    Ref<Platform::GameObject> Outside;
};

struct InstantiateTest : ::testing::Test {
    // Builds Oak with a child Arm and an inactive grandchild Hand. Oak and Arm each carry a
    // Linker, and the two point at each other, so whichever is copied first refers to one that has
    // no copy yet.
    InstantiateTest() {
        outside = &run.Scene.CreateObject("Outside");
        templ.SetTag("Tree");
        templ.SetLocalPosition({1.0f, 2.0f, 3.0f});
        templ.SetLocalScale({2.0f, 2.0f, 2.0f});
        GameObject& arm = templ.CreateChild("Arm");
        arm.SetLocalPosition({0.0f, 1.0f, 0.0f});
        arm.CreateChild("Hand").SetActive(false);
        peer = &arm.AddComponent<Linker>();
        linker = &templ.AddComponent<Linker>();
        linker->ToSelf = templ;
        linker->ToChild = arm;
        linker->ToOutside = *outside;
        linker->ToPeer = *peer;
        // Slots 0 and 2 both name Arm, the latter reached as Hand's parent, with the outside
        // object between them: duplicates must be repointed alike and the middle one left alone.
        linker->Many = {Ref<GameObject>(arm), Ref<GameObject>(*outside),
                        Ref<GameObject>(*arm.Child(0).Parent())};
        linker->Setting = 7;
        peer->ToPeer = *linker;
        peer->SetEnabled(false);
    }

    // Declared first, so it is destroyed last: tests hang probes on the template that are tied to
    // this journal.
    JournalRun run;
    GameObject templ{"Oak"};
    GameObject* outside = nullptr;
    Linker* linker = nullptr;
    Linker* peer = nullptr;
};

TEST_F(InstantiateTest, ACopyIsNamedAfterItsTemplateAndKeepsItsSettings) {
    GameObject& copy = run.Scene.Instantiate(templ);
    EXPECT_EQ(copy.Name(), "Oak(Clone)");
    EXPECT_EQ(copy.Tag(), "Tree");
    EXPECT_EQ(copy.OwnerScene(), &run.Scene);
    EXPECT_EQ(copy.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.LocalScale(), glm::vec3(2.0f));
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.Child(0).Name(), "Arm");
    EXPECT_EQ(copy.Child(0).OwnerScene(), &run.Scene);
    EXPECT_EQ(copy.FindChild("Arm/Hand")->ActiveSelf(), false);
    EXPECT_EQ(copy.GetComponent<Linker>()->Setting, 7);
    EXPECT_FALSE(copy.FindChild("Arm")->GetComponent<Linker>()->Enabled());

    // A copy of the copy gets one more suffix, as its name says.
    EXPECT_EQ(run.Scene.Instantiate(copy).Name(), "Oak(Clone)(Clone)");
    EXPECT_EQ(templ.Name(), "Oak");
}

TEST_F(InstantiateTest, ReferencesIntoTheCopiedHierarchyPointAtTheCopy) {
    GameObject& copy = run.Scene.Instantiate(templ);
    GameObject& copyArm = *copy.FindChild("Arm");
    const Linker& copied = *copy.GetComponent<Linker>();
    const Linker& copiedPeer = *copyArm.GetComponent<Linker>();

    EXPECT_EQ(copied.ToSelf.Get(), &copy);
    EXPECT_EQ(copied.ToChild.Get(), &copyArm);
    EXPECT_EQ(copied.ToOutside.Get(), outside);
    EXPECT_EQ(copied.ToPeer.Get(), &copiedPeer);
    EXPECT_EQ(copiedPeer.ToPeer.Get(), &copied);
    ASSERT_EQ(copied.Many.size(), 3u);
    EXPECT_EQ(copied.Many[0].Get(), &copyArm);
    EXPECT_EQ(copied.Many[1].Get(), outside);
    EXPECT_EQ(copied.Many[2].Get(), &copyArm);

    // The template's own references are untouched.
    EXPECT_EQ(linker->ToSelf.Get(), &templ);
    EXPECT_EQ(linker->ToPeer.Get(), peer);
    EXPECT_EQ(linker->Many[0].Get(), &templ.Child(0));
}

TEST_F(InstantiateTest, ReferencesRebuiltByACopyConstructorAreRepointedToo) {
    Rebuilder& rebuilder = templ.AddComponent<Rebuilder>();
    for (int i = 0; i < 20; ++i) {
        // Even slots name Arm and odd ones the outside object, so a copy that repointed too many
        // or too few would show at its index.
        rebuilder.Targets.emplace_back(i % 2 == 0 ? &templ.Child(0) : outside);
    }
    GameObject& copy = run.Scene.Instantiate(templ);
    const auto& targets = copy.GetComponent<Rebuilder>()->Targets;
    ASSERT_EQ(targets.size(), 20u);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i].Get(), i % 2 == 0 ? &copy.Child(0) : outside) << i;
    }
}

TEST_F(InstantiateTest, ReferencesAssignedByACopyConstructorAreRepointedToo) {
    Assigner& assigner = templ.AddComponent<Assigner>();
    assigner.Target = templ.Child(0);
    assigner.Moved = templ;
    assigner.Outside = *outside;
    GameObject& copy = run.Scene.Instantiate(templ);
    const Assigner& copied = *copy.GetComponent<Assigner>();
    EXPECT_EQ(copied.Target.Get(), &copy.Child(0));
    EXPECT_EQ(copied.Moved.Get(), &copy);
    EXPECT_EQ(copied.Outside.Get(), outside);
    EXPECT_EQ(assigner.Target.Get(), &templ.Child(0));
}

TEST_F(InstantiateTest, ACopyOfASceneObjectRefersToItsOwnParts) {
    run.Player.Start();
    GameObject& original = run.Scene.Instantiate(templ);
    // The source is now a scene object whose references were already repointed once. The second
    // copy must refer to itself, and not back to the template or the first copy.
    GameObject& second = run.Scene.Instantiate(original);
    const Linker& copied = *second.GetComponent<Linker>();
    EXPECT_EQ(copied.ToSelf.Get(), &second);
    EXPECT_EQ(copied.ToChild.Get(), second.FindChild("Arm"));
    EXPECT_EQ(copied.ToOutside.Get(), outside);
}

TEST_F(InstantiateTest, AnActiveCopyComesToLifeInsideTheCallAndStartsWithTheNextFrame) {
    templ.AddComponent<MomentProbe>(run.Journal);
    templ.Child(0).AddComponent<MomentProbe>(run.Journal);
    templ.FindChild("Arm/Hand")->AddComponent<MomentProbe>(run.Journal);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    GameObject& copy = run.Scene.Instantiate(templ);
    run.Journal.push_back("returned");
    // Oak's copy gets Create and Enable before its child does. Hand is inactive, so its probe
    // stays silent until it is switched on.
    EXPECT_THAT(run.Take(), ElementsAre("Oak(Clone).Create", "Oak(Clone).Enable", "Arm.Create", "Arm.Enable",
                                        "returned"));
    run.Player.RunFrame();
    // Both Starts come before either Update, and they wait for the frame even though Create
    // already ran inside the call.
    EXPECT_THAT(run.Take(), ElementsAre("Oak(Clone).Start", "Arm.Start", "Oak(Clone).Update", "Arm.Update",
                                        "render", "end"));
    // The template itself never hears a moment.
    copy.FindChild("Arm/Hand")->SetActive(true);
    EXPECT_THAT(run.Take(), ElementsAre("Hand.Create", "Hand.Enable"));
}

TEST_F(InstantiateTest, AnInactiveCopyWaitsForItsActivation) {
    templ.AddComponent<MomentProbe>(run.Journal);
    templ.SetActive(false);
    run.Player.Start();
    GameObject& copy = run.Scene.Instantiate(templ);
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("render", "end"));
    copy.SetActive(true);
    EXPECT_THAT(run.Take(), ElementsAre("Oak(Clone).Create", "Oak(Clone).Enable"));
}

TEST_F(InstantiateTest, CopiesMadeBeforeTheStartComeToLifeWithTheScene) {
    templ.AddComponent<MomentProbe>(run.Journal);
    run.Scene.Instantiate(templ);
    EXPECT_THAT(run.Take(), IsEmpty());
    run.Player.Start();
    // Resume comes with the scene's own start; the copy made in a running scene gets no such
    // moment.
    EXPECT_THAT(run.Take(), ElementsAre("Oak(Clone).Create", "Oak(Clone).Enable", "Oak(Clone).Resume"));
}

TEST_F(InstantiateTest, PlacementInTheWorldOrUnderAParent) {
    GameObject& holder = run.Scene.CreateObject("Holder");
    holder.SetLocalPosition({10.0f, 0.0f, 0.0f});
    // Shifted and turned, so that local and world values differ; under a parent at the origin a
    // mix-up of the two would go unnoticed.
    holder.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));

    // Given a position and rotation, they are the copy's world ones.
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    GameObject& placed = run.Scene.Instantiate(templ, {5.0f, 5.0f, 5.0f}, turn, &holder);
    EXPECT_EQ(placed.Parent(), &holder);
    EXPECT_NEAR(glm::distance(placed.Position(), glm::vec3(5.0f)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 and not the components one by one.
    EXPECT_NEAR(glm::abs(glm::dot(placed.Rotation(), turn)), 1.0f, 1e-5f);

    // Given only a parent, the copy keeps the template's local transform.
    GameObject& child = run.Scene.Instantiate(templ, &holder);
    EXPECT_EQ(child.Parent(), &holder);
    EXPECT_NEAR(glm::distance(child.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::abs(glm::dot(child.LocalRotation(), templ.LocalRotation())), 1.0f, 1e-5f);
    ASSERT_EQ(holder.ChildCount(), 2u);
}

TEST_F(InstantiateTest, AParentFromAnotherSceneIsRefused) {
    JournalRun other;
    GameObject& foreign = other.Scene.CreateObject("Foreign");
    EXPECT_THROW(run.Scene.Instantiate(templ, &foreign), GameError);
    EXPECT_EQ(foreign.ChildCount(), 0u);
    // The refused call leaves nothing behind: the single root is the outside object, as the
    // template was never part of the scene.
    EXPECT_EQ(run.Scene.Roots().size(), 1u);
}

} // namespace
} // namespace CoreTests
