/*
 * Checks when coroutine routines wake, in what order they go on and when their frames are
 * destroyed. The tests step a headless player frame by frame and compare a journal of short lines
 * with the exact lines expected. Routines write into that journal through a stamp that adds the
 * frame number and the phase, and sentinels inside routines add a line when a frame is destroyed.
 * The order of the lines is therefore part of what is tested, and several tests clear the journal
 * after a set-up step so that only the later events count.
 */
#include "Platform/Core/Component.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Platform::GameObject;
using Platform::HeadlessPlayer;
using Platform::Routine;
using Platform::WaitForFrame;
using Platform::WaitForSeconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Owns the routines of a test; can run an action in its OnUpdate.
class Host : public Platform::ComponentOf<Host> {
public:
    std::function<void(Host&)> Update;

protected:
    void OnUpdate() override {
        // A default std::function is empty and throws when called, so hosts that only own routines
        // leave it unset.
        if (Update) {
            Update(*this);
        }
    }
};

// Where the frame loop stands: the frame's number and whether it has rendered yet. Timed waits wake
// before the render, frame waits after it.
struct Stamper {
    // Both members are references, so each copy handed to a routine writes into the same journal.
    // Player and journal must outlive every routine that still stamps.
    HeadlessPlayer& Player;
    std::vector<std::string>& Journal;

    void operator()(const std::string& what) const {
        const auto frame = Player.Scene().Time().FrameCount();
        // In frame 0 no frame has been rendered before the render, so 0 > 0 gives "timed"; after
        // it 1 > 0 gives "end". Code that runs between two steps is stamped with the coming frame
        // and "timed".
        const bool rendered = Player.Backend().FramesRendered() > frame;
        Journal.push_back(what + " f" + std::to_string(frame) + (rendered ? " end" : " timed"));
    }
};

// Writes into the journal when the routine's frame is destroyed.
struct FrameSentinel {
    std::vector<std::string>* Journal;
    std::string Name;
    // Runs on a normal end of the routine as well as on a stop, so the line proves that the frame
    // is gone, not why.
    ~FrameSentinel() { Journal->push_back(Name + " frame destroyed"); }
};

struct RoutineTest : ::testing::Test {
    RoutineTest() {
        player.Start();
        host = &player.Scene().CreateObject("Host").AddComponent<Host>();
    }

    // Members are destroyed in reverse order, so the journal goes before the player and its scene.
    // A routine that holds a sentinel must have ended by the end of its test, or the sentinel
    // would write into a dead vector.
    HeadlessPlayer player;
    std::vector<std::string> journal;
    Stamper stamp{player, journal};
    Host* host = nullptr;
};

// The parameters are taken by value because a coroutine copies them into its frame. A reference to
// the name would dangle after the first wait, when the caller's temporary string is gone.
Routine EveryFrame(Stamper stamp, std::string name, int times) {
    stamp(name + " begins");
    for (int i = 0; i < times; ++i) {
        co_await WaitForFrame{};
        stamp(name + " frame " + std::to_string(i));
    }
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndAFrameWaitResumesAtTheEndOfEachFrame) {
    host->Update = [&](Host& self) {
        // OnUpdate runs in every frame; the test on frame 0 makes sure that only one routine is
        // started.
        if (player.Scene().Time().FrameCount() == 0) {
            self.StartRoutine(EveryFrame(stamp, "r", 3));
            stamp("StartRoutine returned");
        }
    };
    player.Step(5);
    // A frame wait made in the end-of-frame phase resumes at the end of the next frame.
    EXPECT_THAT(journal, ElementsAre("r begins f0 timed", "StartRoutine returned f0 timed",
                                     "r frame 0 f0 end", "r frame 1 f1 end", "r frame 2 f2 end"));
    EXPECT_EQ(host->RoutineCount(), 0u);
}

// With no frame under way, the body still runs at once up to its first wait, and that wait ends
// with frame 0, not frame 1.
TEST_F(RoutineTest, StartedBetweenFramesTheFirstFrameWaitEndsWithTheNextFrame) {
    host->StartRoutine(EveryFrame(stamp, "r", 1));
    player.Step(2);
    EXPECT_THAT(journal, ElementsAre("r begins f0 timed", "r frame 0 f0 end"));
}

Routine WaitSeconds(Stamper stamp, float seconds) {
    co_await WaitForSeconds(seconds);
    stamp("woke");
}

TEST_F(RoutineTest, ASecondsWaitCountsGameTimeAndWakesInTheTimedPhase) {
    struct Case {
        float Seconds;
        const char* Expected;
    };
    // Frames last 1/30 s; a wait started at game time 0 wakes in the first frame that reaches it.
    const Case cases[] = {{0.0f, "woke f0 timed"},
                          {1.0f / 30.0f, "woke f1 timed"},
                          {0.5f, "woke f15 timed"},
                          {1.0f, "woke f30 timed"},
                          {1.01f, "woke f31 timed"}};
    // Each case gets its own player, so its wait starts at game time 0. Frame n stands at n/30 s:
    // 0.5 s is reached in frame 15, while 1.01 s is 30.3 frames and so wakes in frame 31. Forty
    // steps cover the longest case.
    for (const Case& c : cases) {
        HeadlessPlayer fresh;
        std::vector<std::string> lines;
        Host& owner = fresh.Scene().CreateObject("Host").AddComponent<Host>();
        fresh.Start();
        owner.StartRoutine(WaitSeconds(Stamper{fresh, lines}, c.Seconds));
        fresh.Step(40);
        EXPECT_THAT(lines, ElementsAre(c.Expected)) << "wait of " << c.Seconds << " s";
    }
}

Routine Named(Stamper stamp, std::string name, float seconds) {
    co_await WaitForSeconds(seconds);
    stamp(name + " woke");
}

TEST_F(RoutineTest, TimedWaitsDueInOneFrameResumeInTheOrderTheyBegan) {
    // Both are due in frame 1 (game time 1/30 s); the one that began first goes first, although it
    // is due later.
    host->StartRoutine(Named(stamp, "later", 0.02f));
    // Begun second but due at 0.5 s, it must not hold up the third one, which is due long before
    // it.
    host->StartRoutine(Named(stamp, "far", 0.5f));
    host->StartRoutine(Named(stamp, "sooner", 0.01f));
    player.Step(20);
    EXPECT_THAT(journal, ElementsAre("later woke f1 timed", "sooner woke f1 timed", "far woke f15 timed"));
}

Routine ZeroWaits(Stamper stamp) {
    for (int i = 0; i < 3; ++i) {
        // The first wait begins before frame 0 and ends in it. The next begins in the timed phase
        // of frame 0 and is left for frame 1; otherwise a loop of zero waits would run through
        // within a single frame.
        co_await WaitForSeconds(0.0f);
        stamp("zero " + std::to_string(i));
    }
}

TEST_F(RoutineTest, AWaitOfZeroMadeInTheTimedPhaseWakesInTheNextFrame) {
    host->StartRoutine(ZeroWaits(stamp));
    player.Step(4);
    EXPECT_THAT(journal, ElementsAre("zero 0 f0 timed", "zero 1 f1 timed", "zero 2 f2 timed"));
}

TEST_F(RoutineTest, AStoppedTimedWaitNeverWakesAndDoesNotWakeTheRoutineThatCameAfterIt) {
    Host& other = player.Scene().CreateObject("Other").AddComponent<Host>();
    // Due at 0.1 s, in frame 3, so a wake left over from it would show up well before frame 7.
    host->StartRoutine(Named(stamp, "stopped", 0.1f));
    player.Step(1);
    host->StopAllRoutines();
    // Begins after the stop, at game time 1/30 s: due in frame 7, not at the stopped one's time.
    other.StartRoutine(Named(stamp, "next", 0.2f));
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 1u);
    player.Step(10);
    EXPECT_THAT(journal, ElementsAre("next woke f7 timed"));
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, ASecondsWaitDoesNotCountPausedTime) {
    host->StartRoutine(WaitSeconds(stamp, 0.5f));
    // Frames 0 to 9 run before the pause and frame 10 is the first after it. The expected f15
    // shows that the hundred paused steps moved neither the game time nor the frame number; had
    // the time counted, the wait would have been over by frame 10.
    player.Step(10);
    player.SendPause();
    player.Step(100);
    player.SendResume();
    player.Step(10);
    EXPECT_THAT(journal, ElementsAre("woke f15 timed"));
}

Routine Child(Stamper stamp) {
    stamp("child begins");
    co_await WaitForFrame{};
    stamp("child after frame");
    co_await WaitForSeconds(0.1f);
    stamp("child ends");
}

Routine Parent(Stamper stamp) {
    stamp("parent begins");
    // The child begins at once, within the parent's own start. When it ends, the parent goes on in
    // the same phase without losing a frame, so both stamp f3 timed. The parent's next wait, made
    // before the render of frame 3, ends with that same frame.
    co_await Child(stamp);
    stamp("parent goes on");
    co_await WaitForFrame{};
    stamp("parent ends");
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeItsParentGoesOn) {
    host->StartRoutine(Parent(stamp));
    player.Step(6);
    // The seconds wait starts at the end of frame 0 (game time 0), so it wakes in frame 3.
    EXPECT_THAT(journal,
                ElementsAre("parent begins f0 timed", "child begins f0 timed", "child after frame f0 end",
                            "child ends f3 timed", "parent goes on f3 timed", "parent ends f3 end"));
    EXPECT_EQ(host->RoutineCount(), 0u);
}

Routine Guarded(Stamper stamp, std::vector<std::string>* journal, std::string name) {
    FrameSentinel sentinel{journal, name};
    // The loop has no exit, so this routine ends only when something destroys its frame, and the
    // sentinel's line marks that moment.
    for (;;) {
        co_await WaitForFrame{};
        stamp(name + " resumed");
    }
}

Routine GuardedNested(Stamper stamp, std::vector<std::string>* journal) {
    FrameSentinel sentinel{journal, "outer"};
    // Destroying the outer routine while it waits here must take the inner one with it, the inner
    // frame first.
    co_await Guarded(stamp, journal, "inner");
}

TEST_F(RoutineTest, StopAllRoutinesDestroysTheirFramesAtOnce) {
    host->StartRoutine(Guarded(stamp, &journal, "a"));
    host->StartRoutine(GuardedNested(stamp, &journal));
    player.Step(1);
    // Drops the "resumed" lines of frame 0, so that what follows comes from the stop alone.
    journal.clear();

    host->StopAllRoutines();
    EXPECT_THAT(journal, ElementsAre("a frame destroyed", "inner frame destroyed", "outer frame destroyed"));
    EXPECT_EQ(host->RoutineCount(), 0u);
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 0u);
    journal.clear();
    player.Step(3);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    GameObject& child = host->GameObject().CreateChild("Child");
    Host& childHost = child.AddComponent<Host>();
    childHost.StartRoutine(Guarded(stamp, &journal, "child"));
    host->StartRoutine(Guarded(stamp, &journal, "parent"));
    player.Step(1);
    journal.clear();

    // The child's routine started first, yet the parent's is destroyed first: the order follows
    // the hierarchy, not the start.
    host->GameObject().SetActive(false);
    EXPECT_THAT(journal, ElementsAre("parent frame destroyed", "child frame destroyed"));
    // Activating the object again must not bring the stopped routines back; the empty journal
    // after three more frames shows it.
    host->GameObject().SetActive(true);
    journal.clear();
    player.Step(3);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    Platform::LogCapture log;
    host->GameObject().SetActive(false);
    // EveryFrame stamps before its first wait, so an empty journal proves that its body was never
    // entered.
    host->StartRoutine(EveryFrame(stamp, "r", 1));
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(host->RoutineCount(), 0u);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning, "A routine cannot start on the inactive object Host"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesWithTheFrame) {
    host->StartRoutine(Guarded(stamp, &journal, "frame-waiter"));
    // The lambda captures nothing and takes what it needs as parameters. A coroutine's frame
    // copies its parameters but not the closure, which is gone after this statement.
    host->StartRoutine([](Stamper stamp, std::vector<std::string>* journal) -> Routine {
        FrameSentinel sentinel{journal, "timer"};
        co_await WaitForSeconds(0.2f);
        stamp("timer woke");
    }(stamp, &journal));
    player.Step(2);
    journal.clear();

    player.Scene().Destroy(host->GameObject());
    player.Step(1);
    // The object is there until the deferred destruction, so the frame wait resumes once more.
    EXPECT_THAT(journal, ElementsAre("frame-waiter resumed f2 end", "frame-waiter frame destroyed",
                                     "timer frame destroyed"));
    journal.clear();
    player.Step(10);
    EXPECT_THAT(journal, IsEmpty());
}

Routine Deactivator(Stamper stamp, std::vector<std::string>* journal, GameObject* target) {
    FrameSentinel sentinel{journal, "deactivator"};
    co_await WaitForFrame{};
    stamp("deactivating");
    // When the target is the routine's own object, this asks for the end of a routine that is
    // still running. Its frame can't be destroyed under it, so it goes on to its next wait and
    // ends there; the last stamp is reached only when the target is another object.
    target->SetActive(false);
    stamp("still running");
    co_await WaitForFrame{};
    stamp("resumed after deactivation");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectRunsOnToItsNextWaitThenEnds) {
    host->StartRoutine(Deactivator(stamp, &journal, &host->GameObject()));
    player.Step(3);
    EXPECT_THAT(journal,
                ElementsAre("deactivating f0 end", "still running f0 end", "deactivator frame destroyed"));
    EXPECT_EQ(host->RoutineCount(), 0u);
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppedByAnotherInTheSamePhaseIsNeverResumed) {
    GameObject& other = player.Scene().CreateObject("Other");
    Host& otherHost = other.AddComponent<Host>();
    // Both wait for the end of the frame; the first in line deactivates the second's object.
    host->StartRoutine(Deactivator(stamp, &journal, &other));
    otherHost.StartRoutine(Guarded(stamp, &journal, "victim"));
    player.Step(3);
    EXPECT_THAT(journal, ElementsAre("deactivating f0 end", "victim frame destroyed", "still running f0 end",
                                     "resumed after deactivation f1 end", "deactivator frame destroyed"));
}

// Cleans up however its routine ends, as game code does: its destructor works on the owner.
struct CleanUp {
    Host* Owner;
    Stamper Stamp;
    ~CleanUp() {
        // Runs while the owner may itself be in the middle of StopAllRoutines, so that call must
        // cope with being entered again and with new routines being added.
        Owner->StopAllRoutines();
        Owner->StartRoutine(EveryFrame(Stamp, "follow-up", 1));
    }
};

Routine WithCleanUp(Host* owner, Stamper stamp) {
    CleanUp cleanUp{owner, stamp};
    for (;;) {
        co_await WaitForFrame{};
    }
}

TEST_F(RoutineTest, AFrameDestroyedByAStopMayStopAndStartRoutinesOnItsOwner) {
    host->StartRoutine(WithCleanUp(host, stamp));
    host->StartRoutine(WithCleanUp(host, stamp));
    player.Step(1);
    journal.clear();

    // Frame 0 is over, so the follow-ups begin with the stamp f1. Both begin, but only one reaches
    // the end of frame 1, where it finishes and leaves the host with none.
    host->StopAllRoutines();
    player.Step(1);
    // Each clean-up stops what the other started; the last follow-up survives.
    EXPECT_EQ(host->RoutineCount(), 0u);
    EXPECT_THAT(journal, ElementsAre("follow-up begins f1 timed", "follow-up begins f1 timed",
                                     "follow-up frame 0 f1 end"));
}

TEST_F(RoutineTest, StoppingSomeOfManyWaitingRoutinesLeavesTheOthersInTheirOrder) {
    std::vector<Host*> hosts;
    for (int i = 0; i < 6; ++i) {
        Host& owner = player.Scene().CreateObject("Host" + std::to_string(i)).AddComponent<Host>();
        owner.StartRoutine(Guarded(stamp, &journal, "frame" + std::to_string(i)));
        // 0.03 s is just under one frame, so the timers are due in frame 1 and the first step
        // shows frame waits alone.
        owner.StartRoutine(Named(stamp, "timer" + std::to_string(i), 0.03f));
        hosts.push_back(&owner);
    }
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 12u);
    // Hosts from the middle are stopped, two waits each, which takes the count from 12 to 8. The
    // rest must close up without changing places.
    hosts[1]->StopAllRoutines();
    hosts[4]->StopAllRoutines();
    EXPECT_EQ(player.Scene().Routines().WaitingCount(), 8u);
    journal.clear();
    player.Step(1);
    EXPECT_THAT(journal, ElementsAre("frame0 resumed f0 end", "frame2 resumed f0 end",
                                     "frame3 resumed f0 end", "frame5 resumed f0 end"));
    journal.clear();
    player.Step(1);
    EXPECT_THAT(journal, ElementsAre("timer0 woke f1 timed", "timer2 woke f1 timed", "timer3 woke f1 timed",
                                     "timer5 woke f1 timed", "frame0 resumed f1 end", "frame2 resumed f1 end",
                                     "frame3 resumed f1 end", "frame5 resumed f1 end"));
    // The sentinels write into the journal, which goes before the scene.
    for (Host* owner : hosts) {
        owner->StopAllRoutines();
    }
}

} // namespace
} // namespace CoreTests
