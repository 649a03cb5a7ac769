/*
 * Runs small scenes frame by frame and checks which components get their update call, in what
 * order, and how often. The first test counts calls through a pointer that each component shares
 * with the test. The others use named probes that write each hook into the run's journal, and Take
 * hands over the entries gathered since the previous Take. A test therefore empties the journal
 * before the frame it wants to judge, then compares that frame's entries as a whole, order
 * included.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>
#include <vector>

namespace CoreTests {
namespace {

using Platform::GameError;
using Platform::GameObject;
using Platform::LogCapture;
using Platform::LogLevel;
using ::testing::ElementsAre;

// The frame calls only the classes that have an OnUpdate of their own; these declare it in every way
// a game class may, and each must still be called.
struct Counted {
    // Null until the test points it at its own counter. OnUpdate writes through it unchecked, so
    // it has to be set before the first frame.
    int* Updates = nullptr;
};

class PublicUpdate : public Platform::ComponentOf<PublicUpdate>, public Counted {
public:
    void OnUpdate() override { ++*Updates; }
};

class ProtectedUpdate : public Platform::ComponentOf<ProtectedUpdate>, public Counted {
protected:
    void OnUpdate() override { ++*Updates; }
};

// With no access specifier the override is private. Code outside the class can't name it, yet the
// frame must still find that the class has one.
class PrivateUpdate : public Platform::ComponentOf<PrivateUpdate>, public Counted {
    void OnUpdate() override { ++*Updates; }
};

// An abstract base that updates, a class below it that adds nothing to the update, and one that
// adds to it privately.
class CountingBase : public Platform::Component, public Counted {
protected:
    void OnUpdate() override { ++*Updates; }
};

// Has no override of its own, so the update must be found in CountingBase, one level up.
class InheritsUpdate : public Platform::ComponentOf<InheritsUpdate, CountingBase> {};

class PrivateBelowBase : public Platform::ComponentOf<PrivateBelowBase, CountingBase> {
    void OnUpdate() override {
        // The base adds one and the next line another, so one call per frame counts 2, or 6 in
        // three frames. A walk that ran only the base's version would count 3.
        CountingBase::OnUpdate();
        ++*Updates;
    }
};

template <class T>
void ExpectUpdatesInThreeFrames(int perFrame) {
    // Declared before the run so that it outlives the components that point to it.
    int updates = 0;
    JournalRun run;
    run.Scene.CreateObject("Holder").AddComponent<T>().Updates = &updates;
    run.Player.Start();
    run.Player.Step(3);
    EXPECT_EQ(updates, 3 * perFrame) << typeid(T).name();
}

TEST(UpdateWalk, EveryWayOfDeclaringOnUpdateIsCalled) {
    ExpectUpdatesInThreeFrames<PublicUpdate>(1);
    ExpectUpdatesInThreeFrames<ProtectedUpdate>(1);
    ExpectUpdatesInThreeFrames<PrivateUpdate>(1);
    ExpectUpdatesInThreeFrames<InheritsUpdate>(1);
    ExpectUpdatesInThreeFrames<PrivateBelowBase>(2);
}

TEST(UpdateWalk, WhoUpdatesFollowsEachChangeAtOnceInCreationOrder) {
    JournalRun run;
    MomentProbe& driver = run.ProbedObject("Driver");
    MomentProbe& second = run.ProbedObject("Second");
    MomentProbe& third = run.ProbedObject("Third");
    GameObject& parent = run.Scene.CreateObject("Parent");
    run.ProbedObject("Child", &parent);
    run.ProbedObject("Last");
    run.Player.Start();
    run.Player.RunFrame();
    third.SetEnabled(false);
    // Drops the start, the first frame and Third's disabling, so the next Take holds one frame
    // only.
    run.Take();

    // Changes made before a component's turn apply to it in this very walk.
    driver.After("Update", [&](MomentProbe&) {
        // Driver was created first, so the others still have their turns ahead: Second and Child
        // lose theirs in this frame and Third gains one.
        second.SetEnabled(false);
        third.SetEnabled(true);
        parent.SetActive(false);
    });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Driver.Update", "Second.Disable", "Third.Enable", "Child.Disable",
                                        "Third.Update", "Last.Update", "render", "end"));

    // Back again: each returns to its own place in the order, not to the end.
    driver.After("Update", [&](MomentProbe&) {
        // The parent comes back before Second, so Child.Enable is journalled first. The updates
        // still run Second, Third, Child, as they were created.
        parent.SetActive(true);
        second.SetEnabled(true);
    });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Driver.Update", "Child.Enable", "Second.Enable", "Second.Update",
                                        "Third.Update", "Child.Update", "Last.Update", "render", "end"));
}

TEST(UpdateWalk, ADisabledComponentKeepsItsPlaceWhileTheListClosesItsGaps) {
    JournalRun run;
    std::vector<GameObject*> doomed;
    MomentProbe& first = run.ProbedObject("First");
    for (int i = 0; i < 6; ++i) {
        doomed.push_back(&run.ProbedObject("Doomed" + std::to_string(i)).GameObject());
    }
    MomentProbe& sleeper = run.ProbedObject("Sleeper");
    for (int i = 6; i < 12; ++i) {
        doomed.push_back(&run.ProbedObject("Doomed" + std::to_string(i)).GameObject());
    }
    run.ProbedObject("Last");
    run.Player.Start();
    run.Player.RunFrame();
    sleeper.SetEnabled(false);
    // Six of these were created before the sleeper and six after it, so entries vanish on both
    // sides while it is disabled.
    for (GameObject* object : doomed) {
        run.Scene.Destroy(*object);
    }
    run.Player.RunFrame();
    run.Take();

    // The sleeper is enabled before First is switched off and on, so an order by time of enabling
    // would put Sleeper first. The expected updates are First, Sleeper, Last.
    sleeper.SetEnabled(true);
    first.GameObject().SetActive(false);
    first.GameObject().SetActive(true);
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Sleeper.Enable", "First.Disable", "First.Enable", "First.Update",
                                        "Sleeper.Update", "Last.Update", "render", "end"));
}

TEST(UpdateWalk, EachThrowingUpdateIsLoggedAndTheWalkGoesOnAfterIt) {
    LogCapture log;
    JournalRun run;
    run.ProbedObject("Broken").After("Update", [](MomentProbe&) { throw GameError("broken update"); });
    run.ProbedObject("Odd").After("Update", [](MomentProbe&) { throw 42; });
    run.ProbedObject("Next");
    run.Player.Start();
    // The Start hooks are still to come: they are journalled in the first stepped frame, not by
    // Player.Start.
    run.Take();
    run.Player.Step(2);
    EXPECT_THAT(run.Take(), ElementsAre("Broken.Start", "Odd.Start", "Next.Start", "Broken.Update",
                                        "Odd.Update", "Next.Update", "render", "end", "Broken.Update",
                                        "Odd.Update", "Next.Update", "render", "end"));
    // Two throwing probes over two frames make four errors. The thrown int carries no message, so
    // it is logged under a general text, and neither probe is taken out of the walk for throwing.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_EQ(log.CountText("broken update"), 2u);
    EXPECT_EQ(log.CountText("A hook ended with an unknown exception"), 2u);
}

} // namespace
} // namespace CoreTests
