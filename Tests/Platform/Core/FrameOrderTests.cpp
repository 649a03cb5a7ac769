#include "Platform/Core/Ref.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace CoreTests {
namespace {

using Platform::GameObject;
using Platform::PlatformEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(FrameOrder, StartUpCreatesAndEnablesActiveObjectsThenResumesEveryone) {
    JournalRun run;
    MomentProbe& board = run.ProbedObject("Board");
    run.ProbedObject("Hidden").GameObject().SetActive(false);
    GameObject& panel = run.ProbedObject("Panel").GameObject();
    run.ProbedObject("Button", &panel);
    run.Probe(panel, "Panel#2");
    board.SetEnabled(false);

    run.Player.Start();

    // A disabled component is created but not enabled; it still hears the resume.
    EXPECT_THAT(run.Take(), ElementsAre("Board.Create", "Panel.Create", "Panel.Enable", "Panel#2.Create",
                                        "Panel#2.Enable", "Button.Create", "Button.Enable", "Board.Resume",
                                        "Panel.Resume", "Panel#2.Resume", "Button.Resume"));

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Panel.Start", "Panel#2.Start", "Button.Start", "Panel.Update",
                                        "Panel#2.Update", "Button.Update", "render", "end"));
}

TEST(FrameOrder, AnInactiveObjectIsCreatedWhenFirstActivatedAndStartsNextFrame) {
    JournalRun run;
    MomentProbe& driver = run.ProbedObject("Driver");
    GameObject& hidden = run.ProbedObject("Hidden").GameObject();
    hidden.SetActive(false);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    driver.After("Update", [&](MomentProbe&) { hidden.SetActive(true); });
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Driver.Update", "Hidden.Create", "Hidden.Enable", "render", "end"));

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Hidden.Start", "Driver.Update", "Hidden.Update", "render", "end"));

    // Deactivation disables; reactivation enables again, but it is created and started only once.
    hidden.SetActive(false);
    hidden.SetActive(true);
    EXPECT_THAT(run.Take(), ElementsAre("Hidden.Disable", "Hidden.Enable"));
}

TEST(FrameOrder, AnObjectMadeDuringUpdateIsCreatedInsideTheCallAndUpdatesFromTheNextFrame) {
    JournalRun run;
    MomentProbe& spawner = run.ProbedObject("Spawner");
    run.ProbedObject("Late");
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    spawner.After("Update", [&](MomentProbe& self) {
        if (self.Scene().Find("Spawned") == nullptr) {
            run.ProbedObject("Spawned");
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

TEST(FrameOrder, AComponentAddedByAnotherOnStartStartsInTheSamePhase) {
    JournalRun run;
    MomentProbe& first = run.ProbedObject("First");
    first.After("Start", [&](MomentProbe&) {
        MomentProbe& second = run.ProbedObject("Second");
        second.After("Start", [&](MomentProbe& self) { run.Probe(self.GameObject(), "Third"); });
    });
    run.Player.Start();
    run.Take();

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("First.Start", "Second.Create", "Second.Enable", "Second.Start",
                                        "Third.Create", "Third.Enable", "Third.Start", "First.Update",
                                        "Second.Update", "Third.Update", "render", "end"));
}

TEST(FrameOrder, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    JournalRun run;
    MomentProbe& late = run.ProbedObject("Late");
    run.Player.Start();
    late.SetEnabled(false);
    run.Player.RunFrame();
    run.Player.RunFrame();
    run.Take();

    late.SetEnabled(true);
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Late.Enable", "Late.Start", "Late.Update", "render", "end"));
}

TEST(FrameOrder, DestroyWaitsForTheEndOfTheFrame) {
    JournalRun run;
    MomentProbe& killer = run.ProbedObject("Killer");
    GameObject& victim = run.ProbedObject("Victim").GameObject();
    run.ProbedObject("Child", &victim);
    run.Player.Start();
    run.Player.RunFrame();
    run.Take();

    Platform::Ref<GameObject> victimRef(victim);
    Platform::Ref<GameObject> childRef(victim.Child(0));
    killer.After("Update", [&](MomentProbe& self) {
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
    EXPECT_EQ(run.Scene.ComponentCount(), 1u);

    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Killer.Update", "render", "end"));
}

TEST(FrameOrder, OnDestroyMayCreateAndDestroyMoreObjects) {
    JournalRun run;
    MomentProbe& first = run.ProbedObject("First");
    run.ProbedObject("Second");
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
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Debris.Start", "Debris.Update", "render", "end"));
}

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
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Doomed.Update", "render", "Doomed.Disable", "Doomed.Destroy", "end",
                                        "render", "end"));
    EXPECT_EQ(run.Scene.ComponentCount(), 0u);
}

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
    EXPECT_TRUE(run.Player.RunFrame());
    EXPECT_THAT(run.Take(), ElementsAre("Board.Resume", "Board.Start", "Board.Update", "render", "end"));

    run.Backend.Push(PlatformEvent::Kind::Quit);
    EXPECT_FALSE(run.Player.RunFrame());
    EXPECT_TRUE(run.Player.HasQuit());
    EXPECT_EQ(run.Player.Step(5), 0);
    EXPECT_THAT(run.Take(), ElementsAre("Board.Quit"));
}

TEST(FrameOrder, ClosingTheSceneDestroysEverythingOnceEvenWhenOnDestroySpawns) {
    std::vector<std::string> journal;
    auto scene = std::make_unique<Platform::Scene>();
    JournalBackend backend(journal);
    Platform::Player player(*scene, backend);
    MomentProbe& a = scene->CreateObject("A").AddComponent<MomentProbe>(journal);
    scene->CreateObject("B").AddComponent<MomentProbe>(journal);
    a.After("Destroy", [&](MomentProbe& self) {
        // Many, so that the list of roots has to grow while the scene closes.
        for (int i = 0; i < 8; ++i) {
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
