/*
 * Plays single command lines into a running game and checks which are taken, when each ends and
 * with what outcome. LiveGame joins a host on a recording backend with LiveCommands: Add queues a
 * line or throws ScriptError at once, Frame runs one frame and gives the ids that ended in it, and
 * the backend notes the pointer events with their frames in seen. A command can therefore fail in
 * two places, when it is added or at the frame that plays it. Frames count from 0, so tests can
 * name the exact frame of an event.
 */
#include "Platform/Core/Clock.h"
#include "Platform/Scripting/LiveCommands.h"
#include "Platform/Scripting/ScriptError.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ScriptingTests {
namespace {

using Kind = Platform::PlatformEvent::Kind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A host on the recording backend with commands handed to it one at a time, as the page's hook
// hands them on; frames run as the page's animation frames run them.
class LiveGame {
public:
    explicit LiveGame(Platform::Ads::AdsMode ads = Platform::Ads::AdsMode::Local)
        : host(std::make_unique<RecordingBackend>(seen),
               Platform::HostOptions{.LocalTimeTicks = StartTicks,
                                     .SaveRetryWait = std::chrono::milliseconds(0),
                                     .AdsMode = ads},
               Platform::PreferenceStore::OpenInMemory()),
          commands(
              host, [this](const Platform::PlatformEvent& event) { Backend().Push(event); }, "grove.run") {
        // Stands in for a board of 25 slots in a row: slot n lies at (100n, 50), so "drag 1 2"
        // goes from (100, 50) to (200, 50). No value means there is no such slot, and the command
        // is refused.
        commands.Player().SetSlotPoint([](int slot) -> std::optional<glm::vec2> {
            if (slot < 0 || slot >= 25) {
                return std::nullopt;
            }
            return glm::vec2(100.0f * static_cast<float>(slot), 50.0f);
        });
        host.Start();
    }

    // The cast holds because the constructor gives the host a RecordingBackend, which is a
    // HeadlessBackend.
    Platform::HeadlessBackend& Backend() { return static_cast<Platform::HeadlessBackend&>(host.Backend()); }

    // One animation frame; the ids of the commands that it ended, a failed one as -id.
    std::vector<int> Frame() {
        // The host's frame must run between BeginFrame and EndFrame, so that the outcomes are
        // those of the frame just run.
        commands.BeginFrame();
        host.RunFrame();
        std::vector<int> ended;
        for (const Platform::LiveCommands::Outcome& outcome : commands.EndFrame()) {
            // Ids start at 1, so the sign is free to mark a failure; its reason is kept in
            // failures.
            ended.push_back(outcome.Failure ? -outcome.Id : outcome.Id);
            if (outcome.Failure) {
                failures.push_back(*outcome.Failure);
            }
        }
        return ended;
    }

    // The reason a line is refused with, or "" when it is taken.
    std::string RefusalOf(const std::string& line) {
        try {
            commands.Add(line);
        } catch (const Platform::ScriptError& error) {
            return error.what();
        }
        return {};
    }

    // Members are built in this order and destroyed in reverse: the backend records into seen, and
    // commands works on host, so each must come after what it uses.
    std::vector<SeenEvent> seen;
    std::vector<std::string> failures;
    Platform::Host host;
    Platform::LiveCommands commands;
};

TEST(LiveCommands, ADragPlaysOverTheFramesItTakesAndEndsWithTheFrameOfItsRelease) {
    LiveGame game;
    // Two empty frames, 0 and 1, make the drag start at frame 2 and show that its timing counts
    // from its own start.
    game.Frame();
    game.Frame();
    const int id = game.commands.Add("drag 1 2");
    EXPECT_EQ(id, 1);
    // The press comes at frame 2 and the last move, already at the goal, at frame 12. None of
    // these eleven frames ends the command; only the release at frame 13 does.
    for (int frame = 2; frame < 13; ++frame) {
        EXPECT_THAT(game.Frame(), IsEmpty()) << "frame " << frame;
    }
    EXPECT_THAT(game.Frame(), ElementsAre(id));
    ASSERT_EQ(game.seen.size(), 12u);
    EXPECT_EQ(game.seen.front(), (SeenEvent{2, Kind::PointerDown, {100, 50}}));
    EXPECT_EQ(game.seen[10], (SeenEvent{12, Kind::PointerMove, {200, 50}}));
    EXPECT_EQ(game.seen.back(), (SeenEvent{13, Kind::PointerUp, {200, 50}}));
}

TEST(LiveCommands, ASingleFrameCommandEndsWithTheFrameItStartsAndTheNextDragMayFollow) {
    LiveGame game;
    const int press = game.commands.Add("press 10 20");
    const int release = game.commands.Add("release 10 20");
    EXPECT_THAT(game.Frame(), ElementsAre(press, release));
    EXPECT_THAT(game.seen, ElementsAre(SeenEvent{0, Kind::PointerDown, {10, 20}},
                                       SeenEvent{0, Kind::PointerUp, {10, 20}}));
    // The release has freed the pointer, so a drag is accepted at once.
    EXPECT_EQ(game.RefusalOf("drag 0 1"), "");
}

// The same reasons as a script's reader and runner give, at once and with nothing queued.
TEST(LiveCommands, ALineThatAScriptWouldRefuseIsRefusedAtOnceWithTheScriptsReason) {
    LiveGame game;
    const struct {
        const char* Line;
        const char* Reason;
    } cases[] = {
        {"jump 1 2", "grove.run: unknown command \"jump\""},
        {"", "grove.run: a command is missing after the frame"},
        {"drag 8", "grove.run: drag needs FROM TO as board slot numbers (0, 1, ...), not \"\""},
        {"clock soon", "grove.run: clock needs a jump in seconds, such as +3600, not \"soon\""},
        {"pause now", "grove.run: pause takes nothing more: \"now\""},
        {"at 5 drag 8 13", "grove.run: unknown command \"at\""},
        {"drag 3 25", "grove.run: the board has no slot 25"},
        {"click Canvas/Nothing", "grove.run: no object at the path \"Canvas/Nothing\" at frame 0"},
        {"ads primary ready on", "grove.run: ads commands need the scripted ad networks (--ads scripted)"},
        {"quit", "grove.run: quit is a script's alone"},
        {"dump state.json", "grove.run: dump is a script's alone"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(game.RefusalOf(c.Line), HasSubstr(c.Reason)) << c.Line;
    }
    // Running a frame shows that no refused line left anything behind to play.
    game.Frame();
    EXPECT_THAT(game.seen, IsEmpty());
}

TEST(LiveCommands, APointerCommandWhileADragHoldsThePointerIsRefusedUntilItsRelease) {
    LiveGame game;
    // Starting at frame 0, the drag releases at frame 11, just as one started at frame 2 does at
    // 13.
    game.commands.Add("drag 0 1");
    EXPECT_THAT(game.RefusalOf("press 5 5"),
                HasSubstr("the pointer is still held by an earlier drag or click "
                          "until frame 11"));
    // Not the pointer's: it plays beside the drag.
    EXPECT_EQ(game.RefusalOf("clock +60"), "");
    for (int frame = 0; frame < 11; ++frame) {
        game.Frame();
    }
    // Frames 0 to 10 have run and the release is still to come in frame 11, so the pointer is held
    // to the last. The refusal names the pointer, not the missing path, so that check comes first.
    EXPECT_THAT(game.RefusalOf("click Canvas/Nothing"), HasSubstr("still held"));
    EXPECT_THAT(game.Frame(), ElementsAre(1));
    EXPECT_EQ(game.RefusalOf("press 5 5"), "");
}

// As "pause; clock 3600; resume" in a script: a hidden page's game is paused, and a test drives its
// time away.
TEST(LiveCommands, CommandsPlayWhileTheGameIsPaused) {
    LiveGame game;
    game.Frame();
    game.host.PauseNow();
    // The jump is measured from here, so an offset the clock already had does not matter.
    const std::int64_t before = game.host.Scene().Clock().OffsetTicks();
    const int clock = game.commands.Add("clock +3600");
    EXPECT_THAT(game.Frame(), ElementsAre(clock));
    // The clock command was carried out without resuming the game; that takes a command of its
    // own.
    EXPECT_TRUE(game.host.Paused());
    EXPECT_EQ(game.host.Scene().Clock().OffsetTicks() - before, 3600 * Platform::Clock::TicksPerSecond);
    const int resume = game.commands.Add("resume");
    EXPECT_THAT(game.Frame(), ElementsAre(resume));
    EXPECT_FALSE(game.host.Paused());
}

TEST(LiveCommands, ACommandThatCannotBeCarriedOutAtItsFrameEndsWithItsReasonAndTheNextStillPlays) {
    LiveGame game(Platform::Ads::AdsMode::Scripted);
    // Taken when added: the networks are there; only the frame finds that no video shows.
    const int result = game.commands.Add("ads primary result finished");
    const int ready = game.commands.Add("ads primary ready on");
    // Outcomes come in the order the commands were added, and the failed one does not keep the
    // next from playing in the same frame.
    EXPECT_THAT(game.Frame(), ElementsAre(-result, ready));
    ASSERT_EQ(game.failures.size(), 1u);
    EXPECT_EQ(game.failures[0],
              "grove.run: ads primary result: the primary network is showing no video at frame 0");
    // The failure is the command's alone and does not end the game.
    EXPECT_FALSE(game.host.HasQuit());
}

TEST(LiveCommands, TheAdsOptionNamedIsTheRunsOwn) {
    LiveGame game;
    // Replaces the "--ads scripted" that the refusal names by default with the way this run would
    // switch the networks on.
    game.commands.Player().SetScriptedAdsOption("?ads=scripted");
    EXPECT_THAT(game.RefusalOf("ads primary ready on"), HasSubstr("(?ads=scripted)"));
}

TEST(LiveCommands, OnceTheGameHasEndedNothingIsTakenAndWhatWaitsFailsWithTheReasonGiven) {
    LiveGame game;
    // Added while the game runs and never given a frame, so it is still waiting when the game
    // quits.
    const int press = game.commands.Add("press 1 1");
    game.host.QuitNow();
    EXPECT_THAT(game.RefusalOf("release 1 1"), HasSubstr("the game has ended"));
    // Hands back the waiting commands as failed outcomes, each with the given reason, so that a
    // caller waiting on an id still gets an answer.
    const auto abandoned = game.commands.Abandon("the game stopped");
    ASSERT_EQ(abandoned.size(), 1u);
    EXPECT_EQ(abandoned[0].Id, press);
    EXPECT_EQ(abandoned[0].Failure, "the game stopped");
}

} // namespace
} // namespace ScriptingTests
