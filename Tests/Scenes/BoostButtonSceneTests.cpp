#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/Tutorial.h"
#include "Source/Comps/RainbowComp.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SceneWidgets::Click;
using ::testing::ElementsAreArray;

constexpr double Frame = 1.0 / 30.0;

// Notes, in the update phase after the boost button's (it is made later), what the frame draws of
// the hand: its size, or 0 while it is hidden.
class HandProbe : public Platform::ComponentOf<HandProbe> {
public:
    Platform::Ref<Platform::Ui::Image> Hand;
    std::vector<int> Sizes;

protected:
    void OnUpdate() override {
        const bool shown = Hand && Hand->GameObject().ActiveInHierarchy();
        Sizes.push_back(
            shown ? static_cast<int>(Hand->GameObject().GetComponent<Platform::Ui::RectTransform>()->Size().x)
                  : 0);
    }
};

class BoostButtonSceneTest : public GameSceneTest {
protected:
    // A later run on an empty board: the countdown runs from the first frame, which plants.
    BoostButtonSceneTest() { SetEarlierRun(Record(Board({}), 0, 0)); }

    static RainbowComp& Boost(GameScene& game) {
        return SceneWidgets::Widget<RainbowComp>(game, "RainbowButton");
    }
    static std::string TimeText(GameScene& game) { return Boost(game).TimeText->String(); }

    static std::vector<Platform::PlayRecord> Pops(GameScene& game) {
        std::vector<Platform::PlayRecord> pops;
        for (const Platform::PlayRecord& play : game.Player().Host().HeadlessAudio().Plays()) {
            if (play.Clip == "Sounds/Pop") {
                pops.push_back(play);
            }
        }
        return pops;
    }

    static HandProbe& ProbeHand(GameScene& game) {
        auto& probe = game.Scene().CreateObject("HandProbe").AddComponent<HandProbe>();
        probe.Hand = Boost(game).Hand;
        return probe;
    }

    // What the player sees of the hint, frame by frame: 125 down to 91 and 90 up to 124, five times.
    static std::vector<int> FivePulses() {
        std::vector<int> sizes;
        for (int pulse = 0; pulse < 5; ++pulse) {
            for (int size = 125; size > 90; size -= 2) {
                sizes.push_back(size);
            }
            for (int size = 90; size < 125; size += 2) {
                sizes.push_back(size);
            }
        }
        return sizes;
    }

    // Frames until the hand first shows, at most `frames`; the index of that frame in the probe.
    static std::size_t StepUntilTheHandShows(GameScene& game, HandProbe& probe, int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Step(1);
            if (probe.Sizes.back() != 0) {
                return probe.Sizes.size() - 1;
            }
        }
        ADD_FAILURE() << "the hand never showed";
        return probe.Sizes.size();
    }
};

TEST_F(BoostButtonSceneTest, ShowsTheCountdownTruncatedTowardZeroAndClampedToTen) {
    struct Case {
        // The countdown, set through the game after its planting: this much game time, then this
        // many seconds taken off.
        double Seconds;
        int SecondsOff;
        float TreeTime;
        const char* Shown;
    };
    const Case cases[] = {
        {0, 0, 10.75f, "10"}, {0.76, 0, 9.99f, "9"}, {9.25, 1, 0.5f, "0"}, {8.95, 5, -3.2f, "0"}};
    for (const Case& row : cases) {
        auto store = Platform::PreferenceStore::OpenInMemory();
        store->SetString("TutShown12345", "true");
        GameScene game(*store);
        game.Start();
        game.Step(1);
        ASSERT_FLOAT_EQ(game.TheGame().TreeTime(), Game::TimeSep) << "the first frame plants";
        if (row.Seconds > 0) {
            // A frame's length is the clock's step at the end of the frame before it.
            game.Player().Backend().SetFrameSeconds(row.Seconds - Frame);
            game.Step(1);
            game.Player().Backend().SetFrameSeconds(Frame);
            game.Step(1);
        }
        for (int i = 0; i < row.SecondsOff; ++i) {
            game.TheGame().ReduceTreeTime();
        }
        ASSERT_NEAR(game.TheGame().TreeTime(), row.TreeTime, 1e-4) << "the countdown the frame reads";
        game.Step(1);
        EXPECT_EQ(TimeText(game), row.Shown) << "TreeTime " << row.TreeTime;
    }
}

TEST_F(BoostButtonSceneTest, ThreePressesWithinASecondTakeThreeSecondsOffAndPopThreeTimes) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    const float before = game.TheGame().TreeTime();
    const std::int64_t firstFrame = game.Scene().Time().FrameCount();
    for (int press = 0; press < 3; ++press) {
        Click(game, "RainbowButton");
    }
    const int frames = static_cast<int>(game.Scene().Time().FrameCount() - firstFrame);
    ASSERT_LT(frames * Frame, 1.0);
    // The countdown ran for those frames too.
    EXPECT_NEAR(game.TheGame().TreeTime(), before - 3.0f - frames * Frame, 1e-4);
    EXPECT_EQ(TimeText(game), "7");

    const std::vector<Platform::PlayRecord> pops = Pops(game);
    ASSERT_EQ(pops.size(), 3u);
    for (const Platform::PlayRecord& pop : pops) {
        EXPECT_EQ(pop.Source, "RainbowButton");
        EXPECT_TRUE(pop.OneShot) << "each pop plays over the last";
        EXPECT_FALSE(pop.Stopped);
    }
    EXPECT_LT(pops[0].Frame, pops[1].Frame);
    EXPECT_LT(pops[1].Frame, pops[2].Frame);
}

TEST_F(BoostButtonSceneTest, AfterNineSecondsWithoutAPressTheHandPulsesFiveTimesAndHides) {
    GameScene game(*_store);
    game.Start();
    HandProbe& probe = ProbeHand(game);
    const std::size_t shown = StepUntilTheHandShows(game, probe, 300);
    const double startedAt = game.Scene().Time().GameTime() - Frame;
    EXPECT_GT(startedAt, 9.0);
    EXPECT_LE(startedAt, 9.0 + Frame + 1e-6);

    game.Step(200);
    const std::vector<int> seen(probe.Sizes.begin() + static_cast<std::ptrdiff_t>(shown),
                                probe.Sizes.begin() + static_cast<std::ptrdiff_t>(shown + 181));
    std::vector<int> expected = FivePulses();
    ASSERT_EQ(expected.size(), 180u);
    expected.push_back(0);
    EXPECT_THAT(seen, ElementsAreArray(expected)) << "180 frames of pulses, then hidden";
    EXPECT_FALSE(Boost(game).Hand->GameObject().ActiveSelf());

    // Nine seconds after the last start it comes again.
    const std::size_t again = StepUntilTheHandShows(game, probe, 300);
    EXPECT_EQ(again - shown, 271u) << "the hint's start waits until more than 9 s have passed";
}

// A press puts the hint off: it comes more than nine seconds after the last press, not at 9 s.
TEST_F(BoostButtonSceneTest, APressStartsTheNineSecondWaitAfresh) {
    GameScene game(*_store);
    game.Start();
    HandProbe& probe = ProbeHand(game);
    game.Step(5 * 30);
    const glm::vec2 centre = SceneWidgets::ScreenCentre(game, "RainbowButton");
    game.Player().SendPress(centre);
    game.Step(1);
    // The click comes in the release's frame, at this game time.
    const double pressedAt = game.Scene().Time().GameTime();
    game.Player().SendRelease(centre);
    game.Step(1);
    ASSERT_EQ(Pops(game).size(), 1u);

    StepUntilTheHandShows(game, probe, 400);
    const double startedAt = game.Scene().Time().GameTime() - Frame;
    // The first frame whose time is past the press by 9 s (the press's time kept as a float).
    EXPECT_GE(startedAt, pressedAt + 9.0 - 1e-4);
    EXPECT_LE(startedAt, pressedAt + 9.0 + Frame + 1e-4);
}

TEST_F(BoostButtonSceneTest, APressDuringThePulsingDoesNotStopIt) {
    GameScene game(*_store);
    game.Start();
    HandProbe& probe = ProbeHand(game);
    const std::size_t shown = StepUntilTheHandShows(game, probe, 300);
    game.Step(40);
    Click(game, "RainbowButton");
    ASSERT_EQ(Pops(game).size(), 1u) << "the press reached the button under the hand";
    game.Step(200);

    std::vector<int> expected = FivePulses();
    expected.push_back(0);
    const std::vector<int> seen(probe.Sizes.begin() + static_cast<std::ptrdiff_t>(shown),
                                probe.Sizes.begin() + static_cast<std::ptrdiff_t>(shown + 181));
    EXPECT_THAT(seen, ElementsAreArray(expected));
}

TEST_F(BoostButtonSceneTest, AHintCutShortWithItsButtonLeavesNoHandBehindAndComesAgain) {
    GameScene game(*_store);
    game.Start();
    HandProbe& probe = ProbeHand(game);
    StepUntilTheHandShows(game, probe, 300);
    game.Step(10);
    Platform::GameObject& button = SceneWidgets::Named(game, "RainbowButton");
    button.SetActive(false);
    game.Step(1);
    button.SetActive(true);
    game.Step(1);
    EXPECT_FALSE(Boost(game).Hand->GameObject().ActiveSelf());
    // The wait went on meanwhile: the next hint comes nine seconds after the last began.
    const std::size_t before = probe.Sizes.size();
    const std::size_t again = StepUntilTheHandShows(game, probe, 300);
    EXPECT_EQ(probe.Sizes[again], 125);
    EXPECT_GT(again, before);
}

TEST_F(BoostButtonSceneTest, ADisabledAndEnabledButtonPulsesItsNextHintAtTheSameSteps) {
    GameScene game(*_store);
    game.Start();
    HandProbe& probe = ProbeHand(game);
    StepUntilTheHandShows(game, probe, 300);
    Boost(game).SetEnabled(false);
    game.Step(1);
    Boost(game).SetEnabled(true);
    EXPECT_FALSE(Boost(game).Hand->GameObject().ActiveSelf());
    const std::size_t again = StepUntilTheHandShows(game, probe, 300);
    game.Step(3);
    EXPECT_THAT(std::vector<int>(probe.Sizes.begin() + static_cast<std::ptrdiff_t>(again), probe.Sizes.end()),
                ElementsAreArray({125, 123, 121, 119}))
        << "one routine pulses it, not two";
}

} // namespace

namespace {

// On the first run the button also ends the lesson's wait for the countdown (the tutorial's
// ClickRainbowTut): a player who presses for trees gets them, while the hand keeps sweeping.
TEST(BoostButtonDuringTheLesson, APressStartsTheCountdownAndTheLessonGoesOn) {
    std::unique_ptr<Platform::PreferenceStore> store = Platform::PreferenceStore::OpenInMemory();
    GameScene game(*store);
    game.Start();
    game.Step(30);
    ASSERT_EQ(game.TreeCount(), 2) << "the lesson's two trees";
    ASSERT_FALSE(game.TheTutorial().MergeTutComplete());

    Click(game, "RainbowButton");
    game.Step(2);

    EXPECT_EQ(game.TreeCount(), 3) << "the countdown ran out at once and planted";
    EXPECT_FALSE(game.TheTutorial().MergeTutComplete()) << "the lesson goes on";
    const float sweepX = game.TheTutorial().HandObject()->Position().x;
    game.Step(1);
    EXPECT_NE(game.TheTutorial().HandObject()->Position().x, sweepX) << "the hand still sweeps";
}

} // namespace
