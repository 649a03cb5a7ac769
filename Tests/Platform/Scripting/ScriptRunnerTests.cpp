/*
 * Runs short scripts through ScriptRunner on a headless host and checks which events the frames
 * poll, when the game saves and how a run ends. A test builds the host, adds components or a slot
 * lookup, calls Run with a limit of turns or Turn one at a time, then reads the seen events, the
 * Probe's counters and the preferences. That setup has to come before the run, because an ended
 * run has quit its host. Each seen event carries the number of the poll that took it, which makes
 * it comparable with the frame written after "at".
 */
#include "Platform/Core/Clock.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"
#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ScriptingTests {
namespace {

using Kind = Platform::PlatformEvent::Kind;
using Platform::Host;
using Platform::ScriptError;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Counts the frames it sees and saves as the game does, at every pause and at the quit.
class Probe : public Platform::ComponentOf<Probe> {
public:
    // Also the value that Save stores, so the number in the preferences tells how many frames had
    // run at the last save.
    int Updates = 0;
    int Pauses = 0;
    int Resumes = 0;
    int Quits = 0;
    int FailedSaves = 0;

protected:
    void OnUpdate() override { ++Updates; }
    void OnPause() override {
        ++Pauses;
        Save();
    }
    void OnResume() override { ++Resumes; }
    void OnQuit() override {
        ++Quits;
        Save();
    }

private:
    // A failed Flush is counted and not asserted, because one test locks the store on purpose and
    // expects exactly one failure.
    void Save() {
        Scene().Preferences().SetInt("Updates", Updates);
        FailedSaves += Scene().Preferences().Flush() ? 0 : 1;
    }
};

// Both commands of frame 2 come out of the same poll in script order. Frame 3 has no entry: a
// pointer held still produces no event of its own.
TEST(ScriptRunner, PointerCommandsReachTheFrameOfTheirNumberInTheOrderWritten) {
    ScriptedHost run("at 2 press 10 20\n"
                     "at 2 move 11 21\n"
                     "at 4 move 30 40.5\n"
                     "at 5 release 31 41\n");
    // Covers frames 0 to 7, enough to pass the release at 5.
    run.runner.Run(8);
    EXPECT_THAT(run.seen, ElementsAre(SeenEvent{2, Kind::PointerDown, {10, 20}},
                                      SeenEvent{2, Kind::PointerMove, {11, 21}},
                                      SeenEvent{4, Kind::PointerMove, {30, 40.5f}},
                                      SeenEvent{5, Kind::PointerUp, {31, 41}}));
}

// Slot 8 lies at x = 800 and slot 13 at x = 1300, so ten moves cover 500 pixels at 50 a frame: the
// press on 30, moves on 31 to 40, the release on 41.
TEST(ScriptRunner, ADragPressesOnItsSlotMovesOverTenFramesAndReleasesOnTheNext) {
    ScriptedHost run("at 30 drag 8 13\n");
    // Notes each lookup, to show that the runner asks once for either end, from before to, and not
    // again at every step.
    std::vector<int> asked;
    run.runner.SetSlotPoint([&asked](int slot) -> std::optional<glm::vec2> {
        asked.push_back(slot);
        return glm::vec2(100.0f * static_cast<float>(slot), 50.0f);
    });
    run.runner.Run(45);
    std::vector<SeenEvent> expected{{30, Kind::PointerDown, {800, 50}}};
    for (int step = 1; step <= 10; ++step) {
        expected.push_back(
            {30 + step, Kind::PointerMove, {800.0f + 50.0f * static_cast<float>(step), 50.0f}});
    }
    expected.push_back({41, Kind::PointerUp, {1300, 50}});
    // An assertion, since the loop below indexes both lists and must not run past the shorter one.
    ASSERT_EQ(run.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.seen[i].Turn, expected[i].Turn);
        EXPECT_EQ(run.seen[i].Type, expected[i].Type);
        // The points between the ends are worked out in floats, so x gets a tolerance; y is 50 at
        // both ends and is compared more tightly.
        EXPECT_NEAR(run.seen[i].Position.x, expected[i].Position.x, 1e-3);
        EXPECT_FLOAT_EQ(run.seen[i].Position.y, expected[i].Position.y);
    }
    EXPECT_THAT(asked, ElementsAre(8, 13));
}

TEST(ScriptRunner, CommandsOfAFrameCanFallInsideADragInProgress) {
    // Slots 0 and 1 are 10 pixels apart, so the drag moves one pixel a frame and frame 3 puts it
    // at x = 3.
    ScriptedHost run("at 0 drag 0 1\nat 3 pause\nat 3 resume\n");
    run.runner.SetSlotPoint([](int slot) { return std::optional<glm::vec2>(glm::vec2(slot * 10.0f, 0.0f)); });
    run.runner.Run(5);
    // The run stops in the middle of the drag, whose release would come on frame 11, so only the
    // first five events are relied on.
    ASSERT_GE(run.seen.size(), 5u);
    // The drag goes on through a frame with commands of its own (not the pointer's).
    EXPECT_EQ(run.seen[3], (SeenEvent{3, Kind::PointerMove, {3.0f, 0.0f}}));
    EXPECT_EQ(run.seen[4], (SeenEvent{4, Kind::PointerMove, {4.0f, 0.0f}}));
}

// A screen canvas of 1080 x 1920 units on a screen of half that, with one button.
class ClickableHost : public ScriptedHost {
public:
    // The script is parsed before any of these objects exist. That works because a click looks up
    // its path only when its frame comes.
    explicit ClickableHost(std::string_view script) : ScriptedHost(script) {
        Platform::GameObject& canvas = Scene().CreateObject("Canvas");
        canvas.AddComponent<Platform::Ui::Canvas>();
        Platform::GameObject& panel = Scene().CreateObject("Panel", &canvas);
        auto& panelRect = panel.AddComponent<Platform::Ui::RectTransform>();
        // Anchored to all four edges with no extra size, the panel covers the canvas exactly, so
        // positions inside it equal canvas positions.
        panelRect.SetAnchors({0, 0}, {1, 1});
        panelRect.SetSize({0, 0});
        Platform::GameObject& button = Scene().CreateObject("BuyButton", &panel);
        auto& rect = button.AddComponent<Platform::Ui::RectTransform>();
        // With anchors and pivot at the same corner, the position is that corner of the button: it
        // spans x 100 to 400 and y 200 to 300, centred on (250, 250).
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({100, 200});
        rect.SetSize({300, 100});
        button.AddComponent<Platform::Ui::Button>();
        // Hidden has a RectTransform, so being inactive is the only reason to refuse a click on
        // it. Plain is the reverse: active, but without a RectTransform.
        Scene().CreateObject("Hidden", &panel).AddComponent<Platform::Ui::RectTransform>();
        Scene().Find("Canvas/Panel/Hidden")->SetActive(false);
        Scene().CreateObject("Plain", &panel);
        // Two active objects share this name under different parents, so the bare name is
        // ambiguous while each full path is not.
        Widget("Twin", panel);
        Widget("Twin", canvas);
    }

private:
    void Widget(const std::string& name, Platform::GameObject& parent) {
        Scene().CreateObject(name, &parent).AddComponent<Platform::Ui::RectTransform>();
    }
};

TEST(ScriptRunner, AClickPressesAtTheCentreOfTheButtonsScreenRectAndReleasesOnTheNextFrame) {
    // The same button is named once by its path and once by its bare name; both must give the same
    // point.
    ClickableHost run("at 3 click Canvas/Panel/BuyButton\nat 6 click BuyButton\n");
    run.host.Screen().SetResolution(540, 960, false);
    run.runner.Run(9);
    // (100 + 150, 200 + 50) units at half a pixel each.
    const glm::vec2 centre{125.0f, 125.0f};
    EXPECT_THAT(run.seen,
                ElementsAre(SeenEvent{3, Kind::PointerDown, centre}, SeenEvent{4, Kind::PointerUp, centre},
                            SeenEvent{6, Kind::PointerDown, centre}, SeenEvent{7, Kind::PointerUp, centre}));
}

TEST(ScriptRunner, ACommandThatCannotBeCarriedOutStopsTheRunAtItsFrameWithItsLine) {
    struct Case {
        std::string Script;
        std::string Message;
    };
    const Case cases[] = {
        {"at 1 pause\nat 1 resume\nat 4 click Canvas/Panel/Nowhere",
         "test.script:3: no object at the path \"Canvas/Panel/Nowhere\" at frame 4"},
        {"at 4 click Nowhere", "test.script:1: no object at the path \"Nowhere\" at frame 4"},
        {"at 4 click Canvas/Panel/BuyButton[1]",
         "test.script:1: no object at the path \"Canvas/Panel/BuyButton[1]\" at frame 4"},
        {"at 4 click Canvas/Panel/Hidden",
         "test.script:1: \"Canvas/Panel/Hidden\" is not active, so it cannot be clicked at frame 4"},
        {"at 4 click Canvas/Panel/Plain",
         "test.script:1: \"Canvas/Panel/Plain\" is no widget (it has no RectTransform) at frame 4"},
        {"at 4 click Twin", "test.script:1: \"Twin\" names 2 active objects; give its path at frame 4"},
        {"at 4 drag 1 2", "test.script:1: drag needs the game's board, which this run does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        ClickableHost run(c.Script);
        auto& probe = run.Scene().CreateObject("Probe").AddComponent<Probe>();
        // Caught by hand because the whole message is compared; the failure after Run covers a run
        // that does not throw.
        try {
            run.runner.Run(10);
            ADD_FAILURE() << "ran to the end";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
        // Frames 0..3 ran; the game saved as at any ending.
        EXPECT_EQ(probe.Updates, 4);
        // The error leaves Run only after the host has quit, so whoever catches it finds the
        // progress already saved.
        EXPECT_TRUE(run.host.HasQuit());
        EXPECT_EQ(run.host.Preferences()->GetInt("Updates"), 4);
    }
}

// The save file held by another program while a bad command quits the run.
TEST(ScriptRunner, ALostSaveWinsOverTheCommandThatEndedTheRun) {
    // Declared before the host, so it is destroyed after the host and its store.
    const Platform::TempFolder folder;
    Platform::LogCapture log;
    std::vector<SeenEvent> seen;
    // Built by hand because ScriptedHost keeps its store in memory, and this test needs a file
    // that a second connection can lock. The retry wait is zero so that the failing save does not
    // hold up the test.
    Host host(
        std::make_unique<RecordingBackend>(seen),
        Platform::HostOptions{.LocalTimeTicks = StartTicks, .SaveRetryWait = std::chrono::milliseconds(0)},
        Platform::PreferenceStore::Open(folder.Path(), std::chrono::milliseconds(0)));
    // The downcast holds because the host was given a RecordingBackend, which derives from
    // HeadlessBackend.
    Platform::ScriptRunner runner(host, static_cast<Platform::HeadlessBackend&>(host.Backend()),
                                  Platform::Script::Parse("at 4 click Nowhere", "test.script"), log);
    const Probe& probe = host.Scene().CreateObject("Probe").AddComponent<Probe>();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(host.Preferences()->File().c_str(), &other), SQLITE_OK);
    // Takes the lock at once and keeps it until the ROLLBACK, so the host's own connection cannot
    // write during the run.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The result is returned and no ScriptError is thrown: a caller must hear of the lost progress
    // first. The command's error is still found in the log below.
    EXPECT_EQ(runner.Run(10), Host::Ending::ProgressLost);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(host.HasQuit());
    EXPECT_EQ(probe.FailedSaves, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "test.script:1: no object at the path \"Nowhere\" at frame 4"));
}

TEST(ScriptRunner, ADragToASlotTheBoardLacksIsAnErrorOfItsLine) {
    ScriptedHost run("# board of 25\nat 2 drag 3 25\n");
    run.runner.SetSlotPoint(
        [](int slot) { return slot < 25 ? std::optional<glm::vec2>(glm::vec2(1.0f)) : std::nullopt; });
    // EXPECT_THROW checks the type and the inner catch checks the text; without the rethrow the
    // outer check would see no exception.
    EXPECT_THROW(
        {
            try {
                run.runner.Run(10);
            } catch (const ScriptError& error) {
                EXPECT_STREQ(error.what(), "test.script:2: the board has no slot 25");
                throw;
            }
        },
        ScriptError);
    // Slot 3 exists, yet no press was sent: both ends are looked up before the pointer goes down,
    // so a failed drag leaves nothing held.
    EXPECT_THAT(run.seen, IsEmpty());
}

TEST(ScriptRunner, WhilePausedNoFrameRunsAndTheTurnsStillCount) {
    ScriptedHost run("at 3 pause\nat 3 clock +3600\nat 5 resume\nat 5 pause\nat 5 resume\n");
    auto& probe = run.Scene().CreateObject("Probe").AddComponent<Probe>();
    // The headless host advances game time by a thirtieth of a second for each frame that runs.
    const double frame = 1.0 / 30.0;
    for (int turn = 0; turn < 3; ++turn) {
        run.runner.Turn();
    }
    EXPECT_EQ(probe.Updates, 3);
    // Read just before the two paused turns. The difference checked below is exactly the script's
    // 3600 seconds, so paused turns add nothing to the clock themselves.
    const std::int64_t ticksAtPause = run.Scene().Clock().NowTicks();
    run.runner.Turn(); // frame 3: paused, then the clock jumps
    run.runner.Turn(); // frame 4: still paused
    EXPECT_EQ(probe.Updates, 3);
    EXPECT_EQ(probe.Pauses, 1);
    // The jump moves the clock but not the game time, which stays at three frames.
    EXPECT_DOUBLE_EQ(run.Scene().Time().GameTime(), 3 * frame);
    EXPECT_EQ(run.Scene().Clock().NowTicks() - ticksAtPause, 3600 * Platform::Clock::TicksPerSecond);
    EXPECT_EQ(run.host.Preferences()->GetInt("Updates"), 3);
    run.runner.Turn(); // frame 5: resume, pause and resume in order, then the frame runs
    EXPECT_EQ(probe.Pauses, 2);
    EXPECT_EQ(probe.Resumes, 3); // the start's and two
    EXPECT_EQ(probe.Updates, 4);
    // The runner counts turns, paused ones included, while the scene counts only frames that ran:
    // six turns less the two paused ones gives four.
    EXPECT_EQ(run.runner.Frame(), 6);
    EXPECT_EQ(run.Scene().Time().FrameCount(), 4);
}

TEST(ScriptRunner, QuitSavesEndsTheRunAndRunsNothingAfterIt) {
    const Platform::TempFolder folder;
    const std::string late = (folder.Path() / "late.json").string();
    // The dump shares the quit's frame but is written after it, and the press belongs to a later
    // frame; neither may take effect.
    ScriptedHost run("at 6 quit\nat 6 dump " + late + "\nat 7 press 1 1\n");
    auto& probe = run.Scene().CreateObject("Probe").AddComponent<Probe>();
    run.runner.SetFinalDump(folder.Path() / "final.json");
    // Without a limit of turns, the script's quit is what ends this run.
    EXPECT_EQ(run.runner.Run(), Host::Ending::Saved);
    // Frames 0 to 5 updated. The quit is carried out before frame 6 would update.
    EXPECT_EQ(probe.Updates, 6);
    EXPECT_EQ(probe.Quits, 1);
    EXPECT_EQ(run.host.Preferences()->GetInt("Updates"), 6);
    EXPECT_FALSE(run.host.Preferences()->HasUnflushedChanges());
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_THAT(run.seen, IsEmpty());
    // Asking for another turn after the end is allowed and answers false.
    EXPECT_FALSE(run.runner.Turn());
    // The last frame dumps as it would have begun.
    std::ifstream final(folder.Path() / "final.json");
    const auto dump = nlohmann::ordered_json::parse(final);
    EXPECT_EQ(dump["frame"], 6);
}

TEST(ScriptRunner, DumpsShowTheStateAsTheirFrameBeginsAndTheLastFrameDumpsToo) {
    const Platform::TempFolder folder;
    const std::string early = (folder.Path() / "early.json").string();
    ScriptedHost run("at 0 dump " + early + "\nat 5 dump " + (folder.Path() / "five.json").string() + "\n");
    run.runner.SetFinalDump(folder.Path() / "final.json");
    // Lets the game add its own members at the top level of the dump.
    run.runner.Dump().SetGameMembers([](nlohmann::ordered_json& dump) { dump["totalGold"] = 12; });
    EXPECT_EQ(run.runner.Run(9), Host::Ending::Saved);
    // Parsing throws if the file was not written, so a missing dump fails the test too.
    const auto read = [&](const std::string& name) {
        std::ifstream stream(folder.Path() / name);
        return nlohmann::ordered_json::parse(stream);
    };
    EXPECT_EQ(read("early.json")["frame"], 0);
    EXPECT_EQ(read("early.json")["gameTime"], 0.0);
    EXPECT_EQ(read("five.json")["frame"], 5);
    EXPECT_DOUBLE_EQ(read("five.json")["gameTime"].get<double>(), 5.0 / 30.0);
    // Run(9) runs frames 0 to 8, so the final dump shows frame 9 before it starts, at 9/30 of a
    // second.
    EXPECT_EQ(read("final.json")["frame"], 9);
    EXPECT_DOUBLE_EQ(read("final.json")["gameTime"].get<double>(), 9.0 / 30.0);
    EXPECT_EQ(read("final.json")["totalGold"], 12);
    EXPECT_TRUE(run.host.HasQuit());
}

// Like any command that cannot be carried out: the game saves, the run ends at that line.
TEST(ScriptRunner, ADumpThatCannotBeWrittenStopsTheRunAtItsLineAfterTheGameHasSaved) {
    const Platform::TempFolder folder;
    // The parent folder does not exist, so even the temporary file that the dump is first written
    // to cannot be created.
    const std::string file = (folder.Path() / "no such folder" / "state.json").string();
    ScriptedHost run("at 1 dump " + file + "\n");
    auto& probe = run.Scene().CreateObject("Probe").AddComponent<Probe>();
    try {
        run.runner.Run(3);
        ADD_FAILURE() << "the run went on past a dump that could not be written";
    } catch (const Platform::ScriptError& error) {
        EXPECT_THAT(std::string(error.what()),
                    ::testing::EndsWith(
                        ":1: The state dump could not be written to " + file +
                        ": cannot create a temporary file beside it: No such file or directory at frame 1"));
    }
    EXPECT_EQ(probe.Quits, 1);
    // Frame 0 ran and the dump stopped frame 1 before its update, so one update is saved.
    EXPECT_EQ(run.host.Preferences()->GetInt("Updates"), 1);
    EXPECT_FALSE(run.host.Preferences()->HasUnflushedChanges());
}

// A dump that names the store (here through a link to its folder, in another case) would replace
// the save: it is refused at its line, the game saves into the store as at any ending, and the
// final dump is not written over the store either.
TEST(ScriptRunner, ADumpOverTheSaveIsRefusedAndTheSaveSurvives) {
    const Platform::TempFolder folder;
    // The link points back at its own folder, so link/PREFS.sqlite3 differs from the store's path
    // in both spelling and case. Comparing the two as plain text would not find the match.
    std::filesystem::create_directory_symlink(folder.Path(), folder / "link");
    Platform::LogCapture log;
    std::vector<SeenEvent> seen;
    Host host(
        std::make_unique<RecordingBackend>(seen),
        Platform::HostOptions{.LocalTimeTicks = StartTicks, .SaveRetryWait = std::chrono::milliseconds(0)},
        Platform::PreferenceStore::Open(folder.Path(), std::chrono::milliseconds(0)));
    const std::string store = (folder / "link" / "PREFS.sqlite3").string();
    Platform::ScriptRunner runner(host, static_cast<Platform::HeadlessBackend&>(host.Backend()),
                                  Platform::Script::Parse("at 2 dump " + store, "test.script"), log);
    // The final dump aims at the store by its plain name, so both ways of writing a dump are tried
    // in one run.
    runner.SetFinalDump(folder / "prefs.sqlite3");
    const Probe& probe = host.Scene().CreateObject("Probe").AddComponent<Probe>();
    try {
        runner.Run(5);
        ADD_FAILURE() << "the dump was written over the store";
    } catch (const ScriptError& error) {
        EXPECT_THAT(std::string(error.what()),
                    ::testing::StartsWith("test.script:1: The state dump could not be written to " + store +
                                          ": " + store + " is one of the data folder's own files"));
    }
    EXPECT_EQ(probe.Quits, 1);
    // The failed run cannot be taken up again: another Run throws.
    EXPECT_THROW(runner.Run(5), Platform::GameError);
    // Opened afresh from the disk. Reading 2, for frames 0 and 1, shows that the save was written
    // and that neither dump replaced the file.
    EXPECT_EQ(Platform::PreferenceStore::Open(folder.Path())->GetInt("Updates"), 2);
}

} // namespace
} // namespace ScriptingTests
