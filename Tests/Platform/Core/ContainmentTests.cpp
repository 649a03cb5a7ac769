/*
 * Checks how far an exception from game code reaches. Probes write each moment to a journal and
 * throw where a test asks, while a LogCapture collects the errors: a throw ends the hook or
 * routine it came from, is logged once, and the frame goes on with the other components. Outside a
 * frame it reaches the caller instead, as with Instantiate. Tests take the journal to empty it
 * before the part they compare.
 */
#include "Platform/Core/Event.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Core/JournalRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace CoreTests {
namespace {

using Platform::GameError;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Routine;
using Platform::WaitForFrame;
using ::testing::ElementsAre;

// Keeps the order of logging, so tests can tell which failure came first.
std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.Level == LogLevel::Error) {
            lines.push_back(entry.Text);
        }
    }
    return lines;
}

// Throws from the moments a test names, every time they come.
void ThrowAfter(MomentProbe& probe, const std::string& moment) {
    // The moment is captured by copy because the callback runs after this function has returned.
    // The expected journals contain the failing moment as well, so the probe writes its entry
    // before this throws.
    probe.After(moment,
                [moment](MomentProbe& self) { throw GameError(self.Label() + " failed in " + moment); });
}

TEST(Containment, AThrowingHookEndsOnlyThatCallAndTheFrameGoesOn) {
    const char* moments[] = {"Create", "Enable", "Start", "Update", "Resume"};
    for (const char* moment : moments) {
        LogCapture log;
        JournalRun run;
        // Set before the player starts, early enough to catch even Create.
        ThrowAfter(run.ProbedObject("Faulty"), moment);
        run.ProbedObject("Sound");
        run.Player.Start();
        run.Player.RunFrame();
        run.Player.RunFrame();

        // The faulty component still gets every later moment, the sound one all of its own.
        EXPECT_THAT(run.Take(), ElementsAre("Faulty.Create", "Faulty.Enable", "Sound.Create", "Sound.Enable",
                                            "Faulty.Resume", "Sound.Resume", "Faulty.Start", "Sound.Start",
                                            "Faulty.Update", "Sound.Update", "render", "end", "Faulty.Update",
                                            "Sound.Update", "render", "end"))
            << moment;
        // Two frames run, so Update fails twice, while the other moments come once. Counting all
        // errors as well shows that nothing else failed.
        const int times = std::string(moment) == "Update" ? 2 : 1;
        EXPECT_EQ(log.CountText(std::string("Faulty failed in ") + moment), static_cast<std::size_t>(times));
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<std::size_t>(times)) << moment;
    }
}

TEST(Containment, AThrowingPauseOrDestroyDoesNotStopTheOthers) {
    LogCapture log;
    JournalRun run;
    MomentProbe& faulty = run.ProbedObject("Faulty");
    ThrowAfter(faulty, "Pause");
    ThrowAfter(faulty, "Destroy");
    run.ProbedObject("Sound");
    run.Player.Start();
    run.Player.RunFrame();
    // Drops the start-up entries, so that the comparison below begins with the pause.
    run.Take();

    run.Backend.Push(Platform::PlatformEvent::Kind::Pause);
    run.Player.RunFrame();
    // Destroyed while paused, yet both objects still get Resume and Update: Disable and Destroy
    // come only after the next frame's render.
    run.Scene.Destroy(faulty.GameObject());
    run.Scene.Destroy(*run.Scene.Find("Sound"));
    run.Backend.Push(Platform::PlatformEvent::Kind::Resume);
    run.Player.RunFrame();
    EXPECT_THAT(run.Take(), ElementsAre("Faulty.Pause", "Sound.Pause", "Faulty.Resume", "Sound.Resume",
                                        "Faulty.Update", "Sound.Update", "render", "Faulty.Disable",
                                        "Faulty.Destroy", "Sound.Disable", "Sound.Destroy", "end"));
    EXPECT_THAT(ErrorLines(log), ElementsAre("Faulty failed in Pause", "Faulty failed in Destroy"));
    // Faulty's component is gone although its Destroy threw.
    EXPECT_EQ(run.Scene.ComponentCount(), 0u);
}

TEST(Containment, AThrowingListenerEndsTheHookThatInvokedTheEvent) {
    LogCapture log;
    JournalRun run;
    Platform::Event<int> treeAdded;
    treeAdded.AddListener(
        [&](int level) { run.Journal.push_back("first listener " + std::to_string(level)); });
    // Throws on level 1 only, so the second frame shows that the event and all its listeners still
    // work after a failure.
    treeAdded.AddListener([&](int level) {
        if (level == 1) {
            throw GameError("No room for a tree");
        }
    });
    treeAdded.AddListener(
        [&](int level) { run.Journal.push_back("third listener " + std::to_string(level)); });
    MomentProbe& planter = run.ProbedObject("Planter");
    planter.After("Update", [&](MomentProbe& self) {
        // FrameCount is 0 during the first Update, so the levels are 1 and then 2. At level 1 the
        // exception leaves Invoke, which skips the third listener and the line below; Next still
        // gets its Update in the same frame.
        treeAdded.Invoke(static_cast<int>(self.Scene().Time().FrameCount()) + 1);
        run.Journal.push_back("rest of the hook");
    });
    run.ProbedObject("Next");
    run.Player.Start();
    run.Take();

    run.Player.Step(2);
    EXPECT_THAT(run.Take(),
                ElementsAre("Planter.Start", "Next.Start", "Planter.Update", "first listener 1",
                            "Next.Update", "render", "end", "Planter.Update", "first listener 2",
                            "third listener 2", "rest of the hook", "Next.Update", "render", "end"));
    EXPECT_THAT(ErrorLines(log), ElementsAre("No room for a tree"));
}

// Fails only after a wait, so the exception comes from a resumed step and not from the call that
// started the routine. The journal is passed by pointer and must outlive the routine.
Routine Failing(std::vector<std::string>* journal) {
    journal->push_back("failing step 1");
    co_await WaitForFrame{};
    journal->push_back("failing step 2");
    throw std::runtime_error("The routine broke");
}

Routine Counting(std::vector<std::string>* journal, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await WaitForFrame{};
        journal->push_back("counting " + std::to_string(i));
    }
}

Routine AwaitsFailing(std::vector<std::string>* journal) {
    // The child's exception comes out of this co_await and ends the parent too, so the line below
    // is never reached.
    co_await Failing(journal);
    journal->push_back("parent went on");
}

TEST(Containment, AThrowingRoutineStepEndsThatRoutineForGood) {
    LogCapture log;
    std::vector<std::string> moments;
    std::vector<std::string> journal;
    Platform::HeadlessPlayer player;
    auto& host = player.Scene().CreateObject("Host").AddComponent<MomentProbe>(moments);
    player.Start();
    host.StartRoutine(Failing(&journal));
    host.StartRoutine(AwaitsFailing(&journal));
    host.StartRoutine(Counting(&journal, 3));
    // One frame more than the three Counting needs, leaving time for an ended routine to show up
    // again if it were still being resumed.
    player.Step(4);

    EXPECT_THAT(journal, ElementsAre("failing step 1", "failing step 1", "failing step 2", "failing step 2",
                                     "counting 0", "counting 1", "counting 2"));
    // The nested failure is logged once, by the routine that ended.
    EXPECT_THAT(ErrorLines(log), ElementsAre("The routine broke", "The routine broke"));
    // Failed and finished routines are both removed.
    EXPECT_EQ(host.RoutineCount(), 0u);
}

TEST(Containment, AnExceptionOfAnyTypeIsContained) {
    LogCapture log;
    JournalRun run;
    // An int has no what() to log, so the error carries a fixed text instead.
    run.ProbedObject("Odd").After("Update", [](MomentProbe&) { throw 42; });
    run.ProbedObject("Next");
    run.Player.Start();
    run.Player.RunFrame();
    EXPECT_EQ(run.Take().back(), "end");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A hook ended with an unknown exception"));
}

TEST(Containment, AThrowingCopyLeavesTheSceneAsItWas) {
    struct Fragile : Platform::ComponentOf<Fragile> {
        Fragile() = default;
        // The base is copied first, so the exception comes when the copy of this component is
        // already partly built.
        Fragile(const Fragile& other) : ComponentOf(other) { throw GameError("cannot copy"); }
    };
    JournalRun run;
    Platform::GameObject original("Original");
    // The probe would write to the journal if any part of the failed copy came alive in the scene;
    // the empty journal at the end shows that none did.
    original.AddComponent<MomentProbe>(run.Journal);
    original.AddComponent<Fragile>();
    run.Player.Start();
    // No hook is running here, so the caller gets the exception itself.
    EXPECT_THROW(run.Scene.Instantiate(original), GameError);
    EXPECT_TRUE(run.Scene.Roots().empty());
    EXPECT_EQ(run.Scene.ComponentCount(), 0u);
    EXPECT_TRUE(run.Take().empty());
}

} // namespace
} // namespace CoreTests
