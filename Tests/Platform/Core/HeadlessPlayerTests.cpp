/*
 * Drives a scene without a real platform and checks what the player promises to tests: how many
 * frames a Step runs, when pause, resume, quit and key events take effect, and which frame times
 * it accepts. The Send calls and Push only queue an event; a Step delivers it at the start of a
 * frame. Hooks are written to a journal, and the fixture clears it after three frames so that
 * start-up does not show.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Core/MomentProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace CoreTests {
namespace {

using Platform::HeadlessPlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct HeadlessPlayerTest : ::testing::Test {
    HeadlessPlayerTest() {
        player.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
        player.Start();
        player.Step(3);
        journal.clear();
    }

    double GameTime() { return player.Scene().Time().GameTime(); }

    // Declared before the player and so destroyed after it: the probe keeps writing here for as
    // long as its scene exists.
    std::vector<std::string> journal;
    HeadlessPlayer player;
};

TEST_F(HeadlessPlayerTest, WhilePausedNoFrameRunsAndGameTimeStandsStill) {
    const double before = GameTime();
    player.SendPause();
    // Asks for 20 frames and gets none, since the pause is delivered before the first of them
    // could run.
    EXPECT_EQ(player.Step(20), 0);
    EXPECT_TRUE(player.Paused());
    EXPECT_THAT(journal, ElementsAre("Board.Pause"));
    // Compared exactly: with no frame run, nothing at all may have been added to the time.
    EXPECT_EQ(GameTime(), before);
    EXPECT_EQ(player.Scene().Time().FrameCount(), 3);
    EXPECT_EQ(player.Backend().FramesRendered(), 3);

    // A second pause is no news; the resume comes at the start of the next frame, which then runs.
    player.SendPause();
    player.SendResume();
    EXPECT_EQ(player.Step(2), 2);
    EXPECT_FALSE(player.Paused());
    EXPECT_THAT(journal, ElementsAre("Board.Pause", "Board.Resume", "Board.Update", "Board.Update"));
    // Two frames of a thirtieth of a second each; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(GameTime(), before + 2.0 / 30.0, 1e-12);
}

TEST_F(HeadlessPlayerTest, APauseAndResumeInOneFrameStillRunsThatFrame) {
    player.SendPause();
    player.SendResume();
    player.SendResume(); // not paused any more: no second OnResume
    // Both events are handled before the player looks at whether it is paused, so the frame is not
    // lost.
    EXPECT_EQ(player.Step(1), 1);
    EXPECT_THAT(journal, ElementsAre("Board.Pause", "Board.Resume", "Board.Update"));
}

TEST_F(HeadlessPlayerTest, QuitEndsTheLoop) {
    player.SendQuit();
    player.SendPause(); // after the quit: never delivered
    EXPECT_EQ(player.Step(5), 0);
    EXPECT_TRUE(player.HasQuit());
    // The quit is lasting: a later Step runs nothing and sends no second OnQuit.
    EXPECT_EQ(player.Step(5), 0);
    EXPECT_THAT(journal, ElementsAre("Board.Quit"));
}

TEST_F(HeadlessPlayerTest, APausedGameCanStillQuit) {
    player.SendPause();
    player.Step(1);
    player.SendQuit();
    // A paused player runs no frames but still reads its events, otherwise the quit would never
    // arrive.
    EXPECT_EQ(player.Step(1), 0);
    EXPECT_TRUE(player.HasQuit());
    EXPECT_THAT(journal, ElementsAre("Board.Pause", "Board.Quit"));
}

// Takes the back key in its update, as a panel that closes on it does.
class BackTaker : public Platform::ComponentOf<BackTaker> {
public:
    explicit BackTaker(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void OnUpdate() override {
        // TakePress uses the press up, so a component that updates later in the same frame no
        // longer gets it.
        if (Scene().Keys().TakePress(Platform::Key::Back)) {
            _journal.push_back(GameObject().Name() + " took back");
        }
        // WasPressed only looks, so everyone who asks during the frame sees the press.
        if (Scene().Keys().WasPressed(Platform::Key::Screenshot)) {
            _journal.push_back(GameObject().Name() + " saw screenshot");
        }
    }

private:
    std::vector<std::string>& _journal;
};

TEST(HeadlessPlayer, AKeyPressLastsItsFrameAndIsTakenOnce) {
    std::vector<std::string> journal;
    HeadlessPlayer player;
    player.Scene().CreateObject("Card").AddComponent<BackTaker>(journal);
    player.Scene().CreateObject("Store").AddComponent<BackTaker>(journal);
    player.Start();
    player.Backend().Push({.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Back});
    player.Backend().Push({.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Screenshot});
    // Card was created first, updates first and takes the back key. The second frame adds no
    // entries, so neither press outlives its frame.
    player.Step(2);
    EXPECT_THAT(journal, ElementsAre("Card took back", "Card saw screenshot", "Store saw screenshot"));
}

TEST(HeadlessPlayer, StepStartsTheSceneWhenNeeded) {
    std::vector<std::string> journal;
    HeadlessPlayer player;
    player.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
    EXPECT_FALSE(player.Scene().Started());
    // Start was never called; Step does it, and the start-up hooks come ahead of the one frame it
    // reports.
    EXPECT_EQ(player.Step(1), 1);
    EXPECT_THAT(journal,
                ElementsAre("Board.Create", "Board.Enable", "Board.Resume", "Board.Start", "Board.Update"));
}

TEST(HeadlessPlayer, AFrameTimeMustBePositive) {
    // Being above zero is not enough: 1e-300 and infinity are refused as well.
    for (double seconds : {0.0, -0.5, 1e-300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(HeadlessPlayer({.FrameSeconds = seconds}), Platform::GameError) << seconds;
    }
    HeadlessPlayer player;
    // The refused value must leave the old one in place, as the next line checks.
    EXPECT_THROW(player.Backend().SetFrameSeconds(0.0), Platform::GameError);
    EXPECT_EQ(player.Backend().FrameSeconds(), 1.0 / 30.0);
}

TEST(HeadlessPlayer, TheTargetFrameRateFollowsTheFrameTimeAndStaysPositive) {
    // The rate is one divided by the frame time, so 0.25 gives 4. For 10 seconds that would be
    // 0.1, and the rate is held at 1.
    for (const auto& [seconds, rate] : {std::pair{1.0 / 30.0, 30}, {1.0 / 60.0, 60}, {0.25, 4}, {10.0, 1}}) {
        HeadlessPlayer player({.FrameSeconds = seconds});
        EXPECT_EQ(player.Screen().TargetFrameRate(), rate) << seconds;
    }
}

} // namespace
} // namespace CoreTests
