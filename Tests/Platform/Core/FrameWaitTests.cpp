/*
 * Starts routines that wait for the next frame, stops some of them at awkward moments and checks
 * which ones still wake. The routines write to a shared journal through a pointer; the owners
 * exist to start them and to stop them with StopAllRoutines. Step drives the frames, and
 * WaitingCount and RoutineCount show whether a stop left a wait or a routine behind. The last
 * tests stop a routine while it is itself running.
 */
#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Platform::HeadlessPlayer;
using Platform::Routine;
using Platform::WaitForFrame;
using Platform::WaitForSeconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A stop finds a frame wait by where it was entered; these pin that a wait already over is never
// mistaken for a newer one, in whichever list and phase the stop comes.
class Owner : public Platform::ComponentOf<Owner> {};

// Ticks once a frame until it is stopped, counting from 0. The name and callback are taken by
// value because the routine outlives the call: references to the temporaries that callers pass
// would dangle after the first wait.
Routine Ticking(std::vector<std::string>* journal, std::string name, std::function<void()> onStep) {
    for (int step = 0;; ++step) {
        co_await WaitForFrame{};
        journal->push_back(name + " " + std::to_string(step));
        // Callers that need no callback pass {}, and calling an empty function would throw.
        if (onStep) {
            onStep();
        }
    }
}

// Its frame wait ends and a wait far longer than the test takes over, so the routine is alive but
// no longer waiting for a frame.
Routine WakesOnceThenSleeps(std::vector<std::string>* journal) {
    co_await WaitForFrame{};
    journal->push_back("sleeper woke");
    co_await WaitForSeconds(100.0f);
    journal->push_back("sleeper woke again");
}

Routine WakesOnceThenEnds(std::vector<std::string>* journal) {
    co_await WaitForFrame{};
    journal->push_back("short woke");
}

Routine ChildThatWakesTwice(std::vector<std::string>* journal, std::function<void()> onWake) {
    co_await WaitForFrame{};
    journal->push_back("child woke");
    // Called unchecked, so a callback must be given. It may stop the owner of this routine, and
    // the lines up to the next wait still run.
    onWake();
    journal->push_back("child goes on");
    co_await WaitForFrame{};
    journal->push_back("child woke again");
}

Routine ParentOfChild(std::vector<std::string>* journal, std::function<void()> onWake) {
    // Awaiting the child makes the two one chain: the parent goes on only after the child has
    // ended. The callback is moved along, as the parent has no further use for it.
    co_await ChildThatWakesTwice(journal, std::move(onWake));
    journal->push_back("parent goes on");
}

// Runs up to its first wait inside StartRoutine. The target is the owner of the routine that
// started it, which at that moment is suspended in nothing but a call.
Routine StopsAtOnce(std::vector<std::string>* journal, Owner* target) {
    journal->push_back("inner starts");
    target->StopAllRoutines();
    co_await WaitForFrame{};
    journal->push_back("inner woke");
}

Routine StartsAnother(std::vector<std::string>* journal, Owner* other, Owner* self) {
    co_await WaitForFrame{};
    journal->push_back("outer woke");
    other->StartRoutine(StopsAtOnce(journal, self));
    journal->push_back("outer goes on");
    // By now this routine has been stopped from within the call above. It keeps running up to this
    // wait and ends here, so the last line is never written.
    co_await WaitForFrame{};
    journal->push_back("outer woke again");
}

struct FrameWaitTest : ::testing::Test {
    // The scene is running before a test adds owners, so a routine started in a test enters its
    // first wait at once and can be counted without a step.
    FrameWaitTest() { player.Start(); }

    Owner& NewOwner(const std::string& name) {
        return player.Scene().CreateObject(name).AddComponent<Owner>();
    }

    HeadlessPlayer player;
    std::vector<std::string> journal;
};

// Waits resume in the order they were entered. After one step the two first places, once held by
// the sleeper and the short one, belong to the tickers.
TEST_F(FrameWaitTest, StoppingARoutineWhoseFrameWaitIsOverLeavesTheOthersWaiting) {
    // The sleeper and the short one wait first, so the others take their places in the next list.
    Owner& sleeperOwner = NewOwner("Sleeper");
    sleeperOwner.StartRoutine(WakesOnceThenSleeps(&journal));
    Owner& shortOwner = NewOwner("Short");
    shortOwner.StartRoutine(WakesOnceThenEnds(&journal));
    NewOwner("First").StartRoutine(Ticking(&journal, "first", {}));
    NewOwner("Second").StartRoutine(Ticking(&journal, "second", {}));
    player.Step(1);
    EXPECT_THAT(journal, ElementsAre("sleeper woke", "short woke", "first 0", "second 0"));
    journal.clear();

    // Both frame waits are long over. A stop that went by the old place alone would take out first
    // and second, and the count below would not be 2.
    sleeperOwner.StopAllRoutines();
    shortOwner.StopAllRoutines();
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 2u);
    player.Step(2);
    EXPECT_THAT(journal, ElementsAre("first 1", "second 1", "first 2", "second 2"));
}

TEST_F(FrameWaitTest, AStopDuringTheEndOfFrameReachesRoutinesAlreadyResumedAndThoseStillToCome) {
    Owner& early = NewOwner("Early");
    Owner& middle = NewOwner("Middle");
    Owner& late = NewOwner("Late");
    early.StartRoutine(Ticking(&journal, "early", {}));
    // Off during the first step, so all three routines get to their second wait before the stop is
    // tried.
    bool stopOthers = false;
    middle.StartRoutine(Ticking(&journal, "middle", [&] {
        if (stopOthers) {
            early.StopAllRoutines();
            late.StopAllRoutines();
        }
    }));
    late.StartRoutine(Ticking(&journal, "late", {}));
    player.Step(1);
    journal.clear();

    // Early has already waited again for the next frame; late is still waiting in this one.
    stopOthers = true;
    player.Step(1);
    EXPECT_THAT(journal, ElementsAre("early 1", "middle 1"));
    // Only middle is left: early was taken out of the next frame's waits and late out of the
    // current ones, before it could write "late 1".
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 1u);
    journal.clear();
    player.Step(1);
    EXPECT_THAT(journal, ElementsAre("middle 2"));
    EXPECT_EQ(early.RoutineCount() + late.RoutineCount(), 0u);
}

TEST_F(FrameWaitTest, ARoutineStoppedAndAnotherStartedInTheSameFrameEachGetTheirOwnWait) {
    Owner& owner = NewOwner("Owner");
    owner.StartRoutine(Ticking(&journal, "old", {}));
    // Takes the wait out at once, before a frame has run, so the new routine's wait is the only
    // one counted.
    owner.StopAllRoutines();
    owner.StartRoutine(Ticking(&journal, "new", {}));
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 1u);
    player.Step(2);
    EXPECT_THAT(journal, ElementsAre("new 0", "new 1"));
    owner.StopAllRoutines();
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 0u);
    journal.clear();
    player.Step(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(FrameWaitTest, AStopFindsItsWaitAfterTheListHasGrownPastIt) {
    // The first waits while the list is small; hundreds more make it move to a larger buffer.
    Owner& first = NewOwner("First");
    first.StartRoutine(Ticking(&journal, "first", {}));
    // Counts the wakes of all the others together; their journal entries share one name and cannot
    // tell them apart.
    int resumes = 0;
    std::vector<Owner*> owners;
    for (int i = 0; i < 300; ++i) {
        owners.push_back(&NewOwner("Other" + std::to_string(i)));
        owners.back()->StartRoutine(Ticking(&journal, "other", [&] { ++resumes; }));
    }
    first.StopAllRoutines();
    owners[150]->StopAllRoutines();
    // 301 routines were started and two stopped: the first, and one from the middle.
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 299u);
    player.Step(2);
    // Each of the 299 wakes once in each of the two frames, which makes 598.
    EXPECT_EQ(resumes, 2 * 299);
    EXPECT_EQ(std::ranges::count(journal, "first 0"), 0);
}

// A running routine is never destroyed under its feet, however deep it sits: it runs on to its next
// wait and ends there.
TEST_F(FrameWaitTest, ANestedRoutineThatStopsItsOwnChainRunsOnToItsNextWaitThenEnds) {
    Owner& owner = NewOwner("Owner");
    owner.StartRoutine(ParentOfChild(&journal, [&] { owner.StopAllRoutines(); }));
    // The child wakes in the first frame and is stopped there. The further steps would bring
    // "child woke again" and "parent goes on" if any part of the chain had lived on.
    player.Step(3);
    EXPECT_THAT(journal, ElementsAre("child woke", "child goes on"));
    EXPECT_EQ(owner.RoutineCount(), 0u);
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 0u);
}

// Outer wakes in the first frame and starts inner, which stops outer and then waits. In the second
// frame only inner wakes, and it ends by itself.
TEST_F(FrameWaitTest, ARoutineStoppedByOneItStartedRunsOnToItsNextWaitThenEnds) {
    Owner& outer = NewOwner("Outer");
    Owner& inner = NewOwner("Inner");
    outer.StartRoutine(StartsAnother(&journal, &inner, &outer));
    player.Step(3);
    EXPECT_THAT(journal, ElementsAre("outer woke", "inner starts", "outer goes on", "inner woke"));
    EXPECT_EQ(outer.RoutineCount(), 0u);
    EXPECT_EQ(inner.RoutineCount(), 0u);
}

} // namespace
} // namespace CoreTests
