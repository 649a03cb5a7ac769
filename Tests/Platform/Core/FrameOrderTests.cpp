/*
 * Runs small scenes one frame at a time and compares the journal the probes write, entry by entry,
 * with the exact order expected. A probe logs each hook it hears and then runs the callback set
 * with After, so a test can create, disable or destroy things from inside a hook. Render and frame
 * end write to the same journal, which places the hooks around them. Take returns what was written
 * since the previous Take, so tests call it once to drop the start-up entries and again to check
 * the part that matters.
 */
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Platform::GameObject;
using Platform::PlatformEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hidden is inactive at start-up, so it is missing from the journal altogether, even from the
// resume. Create and Enable come in pairs, component by component, not as two passes over the
// scene.
TEST(FrameOrder, StartUpCreatesAndEnablesActiveObjectsThenResumesEveryone) {
    JournalRun run;
    MomentProbe& board = run.ProbedObject("Board");
    run.ProbedObject("Hidden").GameObject().SetActive(false);
    GameObject& panel = run.ProbedObject("Panel").GameObject();
    run.ProbedObject("Button", &panel);
    // A second component on the panel itself: its entries come before Button's, because an
    // object's own components go before those of its children.
    run.Probe(panel, "Panel#2");
    board.SetEnabled(false);

    run.Player.Start();

    // A disabled component is created but not enabled; it still hears the resume.
    EXPECT_THAT(run.Take(), ElementsAre("Board.Create", "Panel.Create", "Panel.Enable", "Panel#2.Create",
                                        "Panel#2.Enable", "Button.Create", "Button.Enable", "Board.Resume",
                                        "Panel.Resume", "Panel#2.Resume", "Button.Resume"));

    // All the starts of a frame come before its first update. Board is still disabled, so it gets
    // neither.
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Panel.Start", "Panel#2.Start", "Button.Start", "Panel.Update",
                                        "Panel#2.Update", "Button.Update", "render", "end"));
}

// SetActive creates and enables at once, in the middle of the update phase, but the start phase of
// that frame is already over, so OnStart and the first update wait for the next one.
TEST(FrameOrder, AnInactiveObjectIsCreatedWhenFirstActivatedAndStartsNextFrame) {
    JournalRun run;
    MomentProbe& driver = run.ProbedObject("Driver");
    GameObject& hidden = run.ProbedObject("Hidden").GameObject();
    hidden.SetActive(false);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    // The callback stays attached and runs again in the next frame; activating an object that is
    // already active adds no entries there.
    driver.After("Update", [&](MomentProbe&) { hidden.SetActive(true); });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Driver.Update", "Hidden.Create", "Hidden.Enable", "render", "end"));

    // Hidden.Start now comes ahead of Driver.Update although Driver is older: starts are a phase
    // of their own before the updates.
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Hidden.Start", "Driver.Update", "Hidden.Update", "render", "end"));

    // Deactivation disables; reactivation enables again, but it is created and started only once.
    hidden.SetActive(false);
    // No frame runs between the two calls or before the check, so both hooks must have been called
    // inside SetActive.
    hidden.SetActive(true);
    EXPECT_THAT(run.Take(), ElementsAre("Hidden.Disable", "Hidden.Enable"));
}

// Late stands behind Spawner in the update order, so its update shows that the phase carries on
// after the spawn and still leaves the newcomer out.
TEST(FrameOrder, AnObjectMadeDuringUpdateIsCreatedInsideTheCallAndUpdatesFromTheNextFrame) {
    JournalRun run;
    MomentProbe& spawner = run.ProbedObject("Spawner");
    run.ProbedObject("Late");
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    spawner.After("Update", [&](MomentProbe& self) {
        // The callback runs on each update of Spawner; without this check the second frame would
        // spawn another object.
        if (self.Scene().Find("Spawned") == nullptr) {
            run.ProbedObject("Spawned");
            // Written once creation has returned. Spawned.Create and Spawned.Enable stand before
            // it in the journal, so they ran inside the call.
            run.Journal.push_back("after CreateObject");
        }
    });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Spawner.Update", "Spawned.Create", "Spawned.Enable",
                                        "after CreateObject", "Late.Update", "render", "end"));
    run.Player.RunFrame();
    // Updates go in creation order: the newcomer is last.
    EXPECT_THAT(run.Take(), ElementsAre("Spawned.Start", "Spawner.Update", "Late.Update", "Spawned.Update",
                                        "render", "end"));
}

// The start phase goes on until no new component is left to start: First adds Second, Second adds
// Third, and all three start and then update in one frame.
TEST(FrameOrder, AComponentAddedByAnotherOnStartStartsInTheSamePhase) {
    JournalRun run;
    MomentProbe& first = run.ProbedObject("First");
    first.After("Start", [&](MomentProbe&) {
        MomentProbe& second = run.ProbedObject("Second");
        // Second has already been created and enabled when this is set, but its OnStart is still
        // to come in the running phase, so the callback is in time.
        second.After("Start", [&](MomentProbe& self) { run.Probe(self.GameObject(), "Third"); });
    });
    run.Player.Start();
    run.Take();

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("First.Start", "Second.Create", "Second.Enable", "Second.Start",
                                        "Third.Create", "Third.Enable", "Third.Start", "First.Update",
                                        "Second.Update", "Third.Update", "render", "end"));
}

// Late was enabled at start-up and disabled before a frame could start it. Its OnStart is held
// back, not lost, for as long as it stays disabled.
TEST(FrameOrder, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    JournalRun run;
    MomentProbe& late = run.ProbedObject("Late");
    run.Player.Start();
    late.SetEnabled(false);
    run.Player.RunFrame();
    // Two frames pass without Late.Start or Late.Update; the Take below drops their entries
    // together with Late.Disable.
    run.Player.RunFrame();
    run.Take();

    // Enabled between frames, so the very next frame has its start phase still ahead and both
    // starts and updates it.
    late.SetEnabled(true);
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Late.Enable", "Late.Start", "Late.Update", "render", "end"));
}

// Being enabled is not enough for an update: OnStart must have run first. Late is enabled in the
// middle of the update phase, too late for that frame's starts, so it is passed over until the
// next frame.
TEST(FrameOrder, AComponentEnabledByAnotherOnUpdateUpdatesOnlyAfterItsOnStart) {
    JournalRun run;
    MomentProbe& driver = run.ProbedObject("Driver");
    MomentProbe& late = run.ProbedObject("Late");
    // Disabled before the scene starts, so Late is created at start-up but neither enabled nor
    // started until Driver enables it.
    late.SetEnabled(false);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    // Late comes after Driver in the order of updates, so this very phase reaches it.
    driver.After("Update", [&](MomentProbe&) { late.SetEnabled(true); });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Driver.Update", "Late.Enable", "render", "end"));
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Late.Start", "Driver.Update", "Late.Update", "render", "end"));
}

// The journal is taken by reference and used after each wait, so it must outlive the routine.
Platform::Routine WaitOneFrameOfTimeThenAFrame(std::vector<std::string>& journal) {
    // Exactly one frame long: started in the first frame, the wait is over in the second.
    co_await Platform::WaitForSeconds(static_cast<float>(JournalBackend::FrameSeconds));
    journal.push_back("timed wait over");
    // Entered after the updates but before the render of that frame, so this wait ends after that
    // same render and not a frame later.
    co_await Platform::WaitForFrame{};
    journal.push_back("frame wait over");
}

// Pins where the two kinds of wait resume within a frame: updates, timed waits that are over,
// render, frame waits, end.
TEST(FrameOrder, EveryUpdateRunsBeforeTheTimedWaitsThatAreOverAndTheRenderBeforeTheFrameWaits) {
    JournalRun run;
    MomentProbe& timer = run.ProbedObject("Timer");
    run.ProbedObject("Later");
    // Started from OnStart, so the timed wait begins in the first frame and nothing of the routine
    // shows in that frame's journal.
    timer.After("Start",
                [&](MomentProbe& self) { self.StartRoutine(WaitOneFrameOfTimeThenAFrame(run.Journal)); });
    run.Player.Start();
    run.Take();
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(),
                ElementsAre("Timer.Start", "Later.Start", "Timer.Update", "Later.Update", "render", "end"));

    // A thirtieth of a second on, the wait is over: it resumes after both updates of that frame,
    // even the one of a component made after the routine's owner.
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Timer.Update", "Later.Update", "timed wait over", "render",
                                        "frame wait over", "end"));
}

// Destroy only marks the object: Victim and Child still update and the frame still renders. The
// teardown follows the render, children before their parent, each with a Disable ahead of its
// Destroy.
TEST(FrameOrder, DestroyWaitsForTheEndOfTheFrame) {
    JournalRun run;
    MomentProbe& killer = run.ProbedObject("Killer");
    GameObject& victim = run.ProbedObject("Victim").GameObject();
    run.ProbedObject("Child", &victim);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    // These refs do not keep the objects alive; they turn false once the objects are gone, which
    // is checked after the frame.
    Platform::Ref<GameObject> victimRef(victim);
    Platform::Ref<GameObject> childRef(victim.Child(0));
    killer.After("Update", [&](MomentProbe& self) {
        // The callback runs again in the last frame, when Victim no longer exists and Find returns
        // null.
        if (GameObject* target = self.Scene().Find("Victim")) {
            self.Scene().Destroy(*target);
            self.Scene().Destroy(*target); // twice is once
        }
    });
    run.Player.RunFrame();
    // Still there for the rest of the frame, gone before the clock moves.
    EXPECT_THAT(run.Take(),
                ElementsAre("Killer.Update", "Victim.Update", "Child.Update", "render", "Child.Disable",
                            "Child.Destroy", "Victim.Disable", "Victim.Destroy", "end"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(run.Scene.Find("Victim"), nullptr);
    // Only Killer's probe is left: Victim's went, and Child's with it.
    EXPECT_EQ(run.Scene.ComponentCount(), 1u);

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Killer.Update", "render", "end"));
}

// Teardown takes in work added while it runs: Second, destroyed from First's hook, still goes in
// the same frame.
TEST(FrameOrder, OnDestroyMayCreateAndDestroyMoreObjects) {
    JournalRun run;
    MomentProbe& first = run.ProbedObject("First");
    run.ProbedObject("Second");
    // Debris is created and enabled inside this hook, so its entries come before the teardown of
    // Second, which was asked for earlier but waits for its turn.
    first.After("Destroy", [&](MomentProbe& self) {
        self.Scene().Destroy(*self.Scene().Find("Second"));
        run.ProbedObject("Debris");
    });
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    run.Scene.Destroy(first.GameObject());
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(),
                ElementsAre("First.Update", "Second.Update", "render", "First.Disable", "First.Destroy",
                            "Debris.Create", "Debris.Enable", "Second.Disable", "Second.Destroy", "end"));
    // Debris was made after the start phase of its frame, so it starts and updates here.
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Debris.Start", "Debris.Update", "render", "end"));
}

// A component or child added from OnDestroy gets no hook at all, neither Create and Enable nor
// Disable and Destroy.
TEST(FrameOrder, WhatIsAddedToADyingObjectNeverComesToLife) {
    JournalRun run;
    MomentProbe& doomed = run.ProbedObject("Doomed");
    doomed.After("Destroy", [&](MomentProbe& self) {
        run.Probe(self.GameObject(), "AddedLate");
        run.Probe(self.GameObject().CreateChild("ChildLate"));
    });
    run.Player.Start();
    run.Player.RunFrame();
    run.Scene.Destroy(doomed.GameObject());
    run.Take();

    run.Player.RunFrame();
    // A second frame, so that a late Create or Start would have had its chance to show up.
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Doomed.Update", "render", "Doomed.Disable", "Doomed.Destroy", "end",
                                        "render", "end"));
    // The late additions were removed along with the dying object, though they never wrote an
    // entry.
    EXPECT_EQ(run.Scene.ComponentCount(), 0u);
}

// Children are normally torn down before their parent. Mover becomes a child only when Doomed's
// own OnDestroy runs, so here its teardown comes after that of Doomed.
TEST(FrameOrder, ALiveObjectMovedUnderADyingOneDuringOnDestroyDiesWithIt) {
    JournalRun run;
    MomentProbe& doomed = run.ProbedObject("Doomed");
    GameObject& mover = run.ProbedObject("Mover").GameObject();
    run.ProbedObject("Stays");
    doomed.After("Destroy", [&](MomentProbe& self) { mover.SetParent(&self.GameObject()); });
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    Platform::Ref<GameObject> moverRef(mover);
    // Only Doomed is asked to go; Mover dies solely because of the move.
    run.Scene.Destroy(doomed.GameObject());
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(),
                ElementsAre("Doomed.Update", "Mover.Update", "Stays.Update", "render", "Doomed.Disable",
                            "Doomed.Destroy", "Mover.Disable", "Mover.Destroy", "end"));
    EXPECT_FALSE(moverRef);
    EXPECT_EQ(run.Scene.ComponentCount(), 1u);
    // An ASSERT, since the next line reads the first root and must not run on an empty list.
    ASSERT_EQ(run.Scene.Roots().size(), 1u);
    EXPECT_EQ(run.Scene.Roots()[0]->Name(), "Stays");
}

// The opposite case to moving a live object in: SetParent on a dying object is refused with a
// logged error and changes nothing.
TEST(FrameOrder, AnObjectBeingDestroyedCannotMoveOutOfItsHierarchy) {
    // Collects the log, so that the refusal can be checked by its message.
    Platform::LogCapture log;
    JournalRun run;
    MomentProbe& parent = run.ProbedObject("Parent");
    GameObject& child = run.ProbedObject("Child", &parent.GameObject()).GameObject();
    // Its children are torn down first; moving one out now would leave it in the scene, dead.
    parent.After("Destroy", [&](MomentProbe&) { child.SetParent(nullptr); });
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    Platform::Ref<GameObject> childRef(child);
    run.Scene.Destroy(parent.GameObject());
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Parent.Update", "Child.Update", "render", "Child.Disable",
                                        "Child.Destroy", "Parent.Disable", "Parent.Destroy", "end"));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "An object that is being destroyed cannot move: Child"));
    EXPECT_FALSE(childRef);
    // Had the move gone through, Child would now be a root of the scene.
    EXPECT_TRUE(run.Scene.Roots().empty());
}

TEST(FrameOrder, DestroyingManyObjectsInOneFrameKeepsTheOrderOfWhatStays) {
    JournalRun run;
    // Made without a probe, so Row adds nothing to the journal or to the component count.
    GameObject& row = run.Scene.CreateObject("Row");
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 12; ++i) {
        GameObject& cell = run.ProbedObject("Cell" + std::to_string(i), &row).GameObject();
        GameObject& root = run.ProbedObject("Root" + std::to_string(i)).GameObject();
        // Spares 1, 4, 7 and 10. The other eight numbers go, both cell and root, so gaps open at
        // the ends, in the middle and side by side.
        if (i % 3 != 1) {
            doomed.push_back(&cell);
            doomed.push_back(&root);
        }
    }
    run.Player.Start();
    run.Player.RunFrame();
    for (GameObject* object : doomed) {
        run.Scene.Destroy(*object);
    }
    run.Player.RunFrame();
    run.Take();

    std::vector<std::string> cells;
    for (const auto& cell : row.Children()) {
        cells.push_back(cell->Name());
    }
    std::vector<std::string> roots;
    for (const auto& root : run.Scene.Roots()) {
        roots.push_back(root->Name());
    }
    EXPECT_THAT(cells, ElementsAre("Cell1", "Cell4", "Cell7", "Cell10"));
    EXPECT_THAT(roots, ElementsAre("Row", "Root1", "Root4", "Root7", "Root10"));
    // Four cells and four roots are left with one probe each.
    EXPECT_EQ(run.Scene.ComponentCount(), 8u);
    // The children have closed up: Cell1 is now at 0 and Cell4 at 1, and the lookup by path agrees
    // with the index.
    EXPECT_EQ(run.Scene.Find("Row/Cell4"), &row.Child(1));

    // The survivors update in their order of creation, and newcomers after them.
    run.ProbedObject("New");
    // New was created and enabled by the call above, outside a frame, so this frame starts it
    // before the updates.
    run.Player.RunFrame();
    // (The row's cells came to life before the later roots.)
    EXPECT_THAT(run.Take(),
                ElementsAre("New.Create", "New.Enable", "New.Start", "Cell1.Update", "Cell4.Update",
                            "Cell7.Update", "Cell10.Update", "Root1.Update", "Root4.Update", "Root7.Update",
                            "Root10.Update", "New.Update", "render", "end"));
}

// Both objects go in one teardown, in the order of the Destroy calls. By the time Second's hook
// runs, First must be gone from the lookups by name and by tag, not merely marked.
TEST(FrameOrder, HooksOfOneDestructionNoLongerFindWhatWentBeforeThem) {
    JournalRun run;
    GameObject& first = run.ProbedObject("First").GameObject();
    first.SetTag("Doomed");
    MomentProbe& second = run.ProbedObject("Second");
    second.After("Destroy", [&](MomentProbe& self) {
        const bool found =
            self.Scene().Find("First") != nullptr || self.Scene().FindWithTag("Doomed") != nullptr;
        // Goes into the journal instead of an EXPECT, so the check below also proves that the hook
        // ran, and when.
        run.Journal.push_back(found ? "First found" : "First gone");
    });
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    run.Scene.Destroy(first);
    run.Scene.Destroy(second.GameObject());
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(),
                ElementsAre("First.Update", "Second.Update", "render", "First.Disable", "First.Destroy",
                            "Second.Disable", "Second.Destroy", "First gone", "end"));
}

// Being disabled does not shut a component off from these three events, but being on an inactive
// object does.
TEST(FrameOrder, PauseResumeAndQuitReachEveryComponentOfActiveObjectsOnly) {
    JournalRun run;
    run.ProbedObject("Awake");
    run.ProbedObject("Off").SetEnabled(false);
    GameObject& asleep = run.ProbedObject("Asleep").GameObject();
    GameObject& parent = run.ProbedObject("Parent").GameObject();
    run.ProbedObject("Child", &parent);
    run.Player.Start();
    run.Player.RunFrame();
    // Created and enabled once, then put to sleep: they hear nothing until woken.
    asleep.SetActive(false);
    // Child is never touched itself; it falls silent because its parent is inactive.
    parent.SetActive(false);
    run.Take();

    // Nothing is delivered yet: a pushed event waits for the next RunFrame.
    run.Backend.Push(PlatformEvent::Kind::Pause);
    run.Player.RunFrame();
    run.Backend.Push(PlatformEvent::Kind::Resume);
    // Queued behind the resume, so a single RunFrame delivers both in this order. The quit then
    // keeps the frame from running, hence no render or end.
    run.Backend.Push(PlatformEvent::Kind::Quit);
    run.Player.RunFrame();
    // A disabled component of an active object hears them: the game saves from such ones too.
    EXPECT_THAT(run.Take(), ElementsAre("Awake.Pause", "Off.Pause", "Awake.Resume", "Off.Resume",
                                        "Awake.Quit", "Off.Quit"));
}

// Called directly, Pause, Resume and Quit reach the components inside the call, without a frame. A
// repeated call changes no state and so sends no hook.
TEST(FrameOrder, ThePlayerPausesResumesAndQuitsAtOnceWhenAskedEachOnce) {
    JournalRun run;
    run.ProbedObject("Board");
    run.Player.Start();
    run.Take();

    run.Player.Pause();
    run.Player.Pause();
    EXPECT_TRUE(run.Player.Paused());
    EXPECT_THAT(run.Take(), ElementsAre("Board.Pause"));
    // False means that no frame ran; while paused there is no render or end in the journal either.
    EXPECT_FALSE(run.Player.RunFrame());
    run.Player.Resume();
    run.Player.Resume();
    EXPECT_THAT(run.Take(), ElementsAre("Board.Resume"));
    run.Player.Quit();
    run.Player.Quit();
    // After the quit a pause is ignored: Board.Quit stays the last entry.
    run.Player.Pause();
    EXPECT_THAT(run.Take(), ElementsAre("Board.Quit"));
    EXPECT_TRUE(run.Player.HasQuit());
    EXPECT_FALSE(run.Player.RunFrame());
}

// RunFrame handles the queued events before it decides whether to run, so a pause stops the very
// frame that reads it and a resume lets its frame run.
TEST(FrameOrder, PlatformEventsComeFirstAndAPausedSceneRunsNoFrame) {
    JournalRun run;
    run.ProbedObject("Board");
    run.Player.Start();
    run.Take();

    run.Backend.Push(PlatformEvent::Kind::Pause);
    EXPECT_FALSE(run.Player.RunFrame());
    EXPECT_FALSE(run.Player.RunFrame());
    EXPECT_THAT(run.Take(), ElementsAre("Board.Pause"));

    run.Backend.Push(PlatformEvent::Kind::Resume);
    // No frame has run before this one, so Board.Start comes only now, after the resume.
    EXPECT_TRUE(run.Player.RunFrame());
    EXPECT_THAT(run.Take(), ElementsAre("Board.Resume", "Board.Start", "Board.Update", "render", "end"));

    run.Backend.Push(PlatformEvent::Kind::Quit);
    EXPECT_FALSE(run.Player.RunFrame());
    EXPECT_TRUE(run.Player.HasQuit());
    // Step returns the number of frames that really ran, which is none after a quit.
    EXPECT_EQ(run.Player.Step(5), 0);
    EXPECT_THAT(run.Take(), ElementsAre("Board.Quit"));
}

// Closing goes through the roots from last to first, B before A, unlike a teardown at the end of a
// frame, which follows the Destroy calls. What OnDestroy spawns meanwhile is never created or
// enabled and so writes nothing.
TEST(FrameOrder, ClosingTheSceneDestroysEverythingOnceEvenWhenOnDestroySpawns) {
    std::vector<std::string> journal;
    // Held by pointer, so the test can close the scene while the journal is still there to be
    // read.
    auto scene = std::make_unique<Platform::Scene>();
    JournalBackend backend(journal);
    Platform::Player player(*scene, backend);
    MomentProbe& a = scene->CreateObject("A").AddComponent<MomentProbe>(journal);
    scene->CreateObject("B").AddComponent<MomentProbe>(journal);
    a.After("Destroy", [&](MomentProbe& self) {
        // Many, so that the list of roots has to grow while the scene closes.
        for (int i = 0; i < 8; ++i) {
            // This probe writes to the journal too, so an entry from Spawned would break the check
            // below.
            self.Scene().CreateObject("Spawned").AddComponent<MomentProbe>(journal);
        }
    });
    player.Start();
    player.RunFrame();
    journal.clear();

    scene.reset();
    EXPECT_THAT(journal, ElementsAre("B.Disable", "B.Destroy", "A.Disable", "A.Destroy"));
}

} // namespace
} // namespace CoreTests
