#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/RegisteredType.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SmoothDamp.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Image.h"
#include "Source/Action/Game.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Comps/RainbowComp.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Store.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Platform::LogLevel;

namespace {

const glm::vec3 AwayPos(-999.0f, -999.0f, -999.0f);
// The lesson's markers as the scene sets them: above the two lesson trees, towards the camera.
const glm::vec3 Trans1Pos(1.0f, 0.5f, 2.75f);
const glm::vec3 Trans2Pos(2.0f, 0.5f, 2.75f);
// The hint's point above a slot.
const glm::vec3 HintOffset(0.0f, 0.5f, -0.25f);

constexpr float FrameTime = 1.0f / 30.0f;
// Each sweep ends 40 frames after the one before; the 46th ends at frame 1839 (61.3 s), the first
// past 61 s (the 45th ended at 59.97 s).
constexpr int FramesPerSweep = 40;
constexpr int LessonEndFrame = 46 * FramesPerSweep - 1;

// Every slot filled, so that nothing is planted, with one level each except the board of slots 2
// and 9 (level 1) and 5 and 11 (level 0): the first pair is (2, 9).
std::vector<int> FullBoardWithPairs() {
    std::vector<int> board(25, -1);
    board[2] = 1;
    board[5] = 0;
    board[9] = 1;
    board[11] = 0;
    int level = 2;
    for (int& slot : board) {
        if (slot == -1) {
            slot = level++;
        }
    }
    return board;
}

class TutorialSceneTest : public GameSceneTest {
protected:
    // The very first run: no preferences at all.
    GameScene& OpenFirstRun() { return Open(); }

    // A later run whose saved board is `board`.
    GameScene& OpenLaterRun(const std::vector<int>& board) {
        SetEarlierRun(Record(board, 0, 0));
        return Open();
    }

    GameScene& Open() {
        _scene = std::make_unique<GameScene>(*_store);
        _scene->Start();
        _completions = 0;
        TheTutorial().TutorialCompleteEvent.AddListener([this] { ++_completions; });
        _scene->Step(1);
        return *_scene;
    }

    Tutorial& TheTutorial() { return _scene->TheTutorial(); }
    glm::vec3 Hand() { return TheTutorial().HandObject()->Position(); }
    double SinceLoad() { return _scene->Scene().Time().TimeSinceSceneLoad(); }
    std::int64_t Frame() { return _scene->Scene().Time().FrameCount(); }

    glm::vec2 ScreenOf(const glm::vec3& world) {
        const Platform::Camera* camera = Platform::PointerDispatcher::PickingCamera(_scene->Scene());
        const glm::vec3 point = camera->WorldToScreenPoint(world);
        return {point.x, point.y};
    }

    // Presses on the tree of `from`, slides the pointer over ten frames to `to` and releases it there:
    // twelve frames in all.
    void Drag(int from, const glm::vec3& to) {
        const glm::vec2 start = ScreenOf(S::IndexToPosition(from));
        const glm::vec2 end = ScreenOf(to);
        _scene->Player().SendPress(start);
        _scene->Step(1);
        constexpr int moves = 10;
        for (int step = 1; step <= moves; ++step) {
            _scene->Player().SendMove(start + (end - start) * (static_cast<float>(step) / moves));
            _scene->Step(1);
        }
        _scene->Player().SendRelease(end);
        _scene->Step(1);
    }

    std::size_t HintLines(int from, int to) {
        return _log.CountText("Showing from: " + std::to_string(from) + " -> " + std::to_string(to));
    }

    // Hints shown so far, of any pair.
    std::size_t HintCount() const {
        return static_cast<std::size_t>(
            std::count_if(_log.Entries().begin(), _log.Entries().end(), [](const auto& e) {
                return e.Level == LogLevel::Warning && e.Text.starts_with("Showing from: ");
            }));
    }

    // Steps until the hint names (from, to); the frames it took, or none within `limit`.
    std::optional<int> StepUntilHint(int from, int to, int limit) {
        const std::size_t before = HintLines(from, to);
        for (int frames = 1; frames <= limit; ++frames) {
            _scene->Step(1);
            if (HintLines(from, to) > before) {
                return frames;
            }
        }
        return std::nullopt;
    }

    // Steps until the hand is parked; the positions it showed on the way, the last one first parked.
    std::vector<glm::vec3> FollowGlide(int limit) {
        std::vector<glm::vec3> shown{Hand()};
        for (int frame = 0; frame < limit && Hand() != AwayPos; ++frame) {
            _scene->Step(1);
            shown.push_back(Hand());
        }
        return shown;
    }

    std::unique_ptr<GameScene> _scene;
    int _completions = 0;
};

// The first run's lesson owns the player's attention. Held in it past every other hint's first
// turn (the boost button's at 9 s, the store's at 25 and 50 s, the reward button's at 60 s), the
// player sees the lesson's hand alone; once it ends, each hint shows at its own next turn.
TEST_F(TutorialSceneTest, TheLessonsHandIsTheOnlyOneUntilTheLessonEnds) {
    // A first run with gold to spend, a row to buy from and a video ready: every hint has its reason.
    _store->SetString(C::KeyPD, Record(Board({}), 1e6, 0).ToJson());
    _store->SetInt(C::KeyLastUnlockedTree, 2);
    GameScene& scene = OpenFirstRun();
    scene.Player().Host().AdNetworks().ScriptedPrimary()->SetReady(true);
    Platform::Scene& world = scene.Scene();
    struct OtherHand {
        const char* Name;
        const Platform::GameObject& Object;
        // The longest that the hint may wait for its turn once the lesson is over.
        double Turn;
        double ShownAt = -1;
    };
    std::vector<OtherHand> hands{
        {"boost", world.FindObjectOfType<RainbowComp>()->Hand->GameObject(), 9.0 + FrameTime},
        {"store", world.FindObjectOfType<Store>()->Hand->GameObject(), 25.0 + FrameTime},
        {"reward", world.FindObjectOfType<AdsManager>()->Hand->GameObject(), 2.5 + FrameTime},
    };

    while (TheTutorial().LessonRuns()) {
        ASSERT_NE(Hand(), AwayPos) << "the lesson's hand sweeps at " << SinceLoad() << " s";
        for (const OtherHand& hand : hands) {
            ASSERT_FALSE(hand.Object.ActiveInHierarchy()) << hand.Name << " at " << SinceLoad() << " s";
        }
        scene.Step(1);
    }
    const double lessonEnd = scene.Scene().Time().GameTime();
    ASSERT_GT(lessonEnd, 61.0) << "held past every hint's first turn";

    for (int frame = 0; frame < 30 * 30; ++frame) {
        const double now = scene.Scene().Time().GameTime();
        scene.Step(1);
        for (OtherHand& hand : hands) {
            if (hand.ShownAt < 0 && hand.Object.ActiveInHierarchy()) {
                hand.ShownAt = now;
            }
        }
    }
    for (const OtherHand& hand : hands) {
        EXPECT_GE(hand.ShownAt, lessonEnd) << hand.Name;
        EXPECT_LE(hand.ShownAt, lessonEnd + hand.Turn) << hand.Name;
    }
}

// A lesson whose object goes away mid-sweep holds nobody's attention any longer: its routine stopped
// with the object, and the other hints must not wait for an end that never comes.
TEST_F(TutorialSceneTest, ALessonWhoseObjectIsDeactivatedNoLongerHoldsTheOtherHints) {
    _store->SetString(C::KeyPD, Record(Board({}), 1e6, 0).ToJson());
    _store->SetInt(C::KeyLastUnlockedTree, 2);
    GameScene& scene = OpenFirstRun();
    scene.Step(30);
    ASSERT_TRUE(Tutorial::LessonHoldsAttention());
    TheTutorial().GameObject().SetActive(false);
    EXPECT_FALSE(Tutorial::LessonHoldsAttention());
    const Platform::GameObject& storeHand = scene.Scene().FindObjectOfType<Store>()->Hand->GameObject();
    bool shown = false;
    for (int frame = 0; frame < 30 * 26 && !shown; ++frame) {
        scene.Step(1);
        shown = storeHand.ActiveInHierarchy();
    }
    EXPECT_TRUE(shown) << "the store's hand within its 25 s";
}

TEST_F(TutorialSceneTest, TheHandIsACopyOfItsTemplateParkedAway) {
    GameScene& scene = OpenLaterRun(FullBoardWithPairs());
    const Platform::GameObject* hand = TheTutorial().HandObject();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Name(), "TutorialHand(Clone)");
    EXPECT_EQ(hand->Position(), AwayPos);
    EXPECT_EQ(TheTutorial().AwayPos(), AwayPos);
    EXPECT_EQ(scene.Scene().Find("Guide/Trans1")->Position(), Trans1Pos);
    EXPECT_EQ(scene.Scene().Find("Guide/Trans2")->Position(), Trans2Pos);
}

// No input at all: sweep after sweep of 40 frames from Trans1 to Trans2 at 0.025 a frame, until the
// first sweep that ends after 61 s; then the event once, the plantings, and the hint.
TEST_F(TutorialSceneTest, WithoutInputTheLessonSweepsUntilTheFirstSweepEndingAfterSixtyOneSeconds) {
    GameScene& scene = OpenFirstRun();
    std::vector<float> xs{Hand().x};
    while (Frame() < LessonEndFrame) {
        EXPECT_FLOAT_EQ(Hand().y, Trans1Pos.y);
        EXPECT_FLOAT_EQ(Hand().z, Trans1Pos.z);
        ASSERT_EQ(_completions, 0) << "frame " << Frame();
        scene.Step(1);
        xs.push_back(Hand().x);
    }
    ASSERT_EQ(_completions, 0);
    ASSERT_EQ(scene.TreeCount(), 2) << "nothing is planted during the lesson";

    // After frame 0 the hand has taken its first step in the scene's start and its second at the
    // frame's end; every frame then adds one step, and each 40th starts again from Trans1.
    for (std::size_t frame = 0; frame < xs.size(); ++frame) {
        const int stepsIntoSweep = static_cast<int>((frame + 1) % FramesPerSweep) + 1;
        ASSERT_NEAR(xs[frame], Trans1Pos.x + 0.025f * static_cast<float>(stepsIntoSweep), 1e-5f)
            << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(xs[FramesPerSweep - 2], Trans2Pos.x) << "one unit in 40 steps";

    scene.Step(1);
    EXPECT_GT(SinceLoad() - FrameTime, 61.0);
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(TheTutorial().MergeTutComplete());
    EXPECT_EQ(TheTutorial().HowToMergeRoutineRuns(), 1);
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 3) << "the countdown plants once the lesson is over";

    // The hint loop: idle since the start, so it shows a pair of level-0 trees at once.
    scene.Step(2);
    EXPECT_EQ(HintCount(), 1u);
    scene.Step(600);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(TheTutorial().MergeRoutineRuns(), 1);
}

struct LessonDropCase {
    const char* Name;
    int From;
    glm::vec3 To;
    // A tree of another level on slot 0, which may be moved onto a lesson slot.
    bool WithOtherTree;
    // The drop as the input resolves it.
    const char* Resolved;
};

void PrintTo(const LessonDropCase& c, std::ostream* out) {
    *out << c.Name;
}

class TutorialDropTest : public TutorialSceneTest, public ::testing::WithParamInterface<LessonDropCase> {};

// Whatever the drop did, its target slot 8 or 13 ends the lesson on that very frame.
TEST_P(TutorialDropTest, ADropOnALessonSlotEndsTheLesson) {
    const LessonDropCase& c = GetParam();
    if (c.WithOtherTree) {
        // A board saved before the lesson's key existed: its tree stays beside the lesson's.
        _store->SetString(C::KeyPD, Record(Board({{0, 4}}), 0, 0).ToJson());
    }
    GameScene& scene = OpenFirstRun();
    const int treesBefore = scene.TreeCount();
    scene.Step(5);
    ASSERT_NE(Hand(), AwayPos);

    Drag(c.From, c.To);
    ASSERT_TRUE(_log.Contains(LogLevel::Warning, std::string("Input | Moving tree: ") + c.Resolved));
    EXPECT_EQ(Hand(), AwayPos);
    EXPECT_TRUE(TheTutorial().MergeTutComplete());
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(TheTutorial().HowToMergeRoutineRuns(), 1);
    const int treesAfterDrop = scene.TreeCount();
    EXPECT_LE(treesAfterDrop, treesBefore);

    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), treesAfterDrop + 1) << "the countdown has started";
    // No glide within the first five seconds of the game.
    scene.Step(30);
    EXPECT_EQ(Hand(), AwayPos);
    EXPECT_EQ(_completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TutorialDropTest,
    ::testing::Values(
        LessonDropCase{"MergeEightOntoThirteen", 8, S::IndexToPosition(13), false, "8 -> 13"},
        LessonDropCase{"MergeThirteenOntoEight", 13, S::IndexToPosition(8), false, "13 -> 8"},
        LessonDropCase{"AnotherTreeMovedOntoThirteen", 0, S::IndexToPosition(13), true, "0 -> 13"},
        LessonDropCase{"ReleasedBackOnItsOwnSlot", 8, S::IndexToPosition(8) + glm::vec3(0.2f, 0, 0.1f), false,
                       "8 -> 8"},
        LessonDropCase{"ReleasedFarFromEverySlot", 13, glm::vec3(-1.2f, 0, 2.0f), false, "13 -> 13"}),
    [](const ::testing::TestParamInfo<LessonDropCase>& info) { return std::string(info.param.Name); });

TEST_F(TutorialSceneTest, AMoveToAnotherSlotLetsTheLessonGoOn) {
    GameScene& scene = OpenFirstRun();
    Drag(8, S::IndexToPosition(0));
    ASSERT_EQ(scene.Board(), Board({{0, 0}, {13, 0}}));
    EXPECT_FALSE(TheTutorial().MergeTutComplete());
    EXPECT_EQ(_completions, 0);
    const float x = Hand().x;
    scene.Step(1);
    EXPECT_NEAR(Hand().x, x + 0.025f, 1e-5f);
    EXPECT_FLOAT_EQ(Hand().z, Trans1Pos.z);
    scene.Step(300);
    EXPECT_EQ(_completions, 0);
    EXPECT_EQ(scene.TreeCount(), 2);
}

// The button's completion starts the plantings but not the hint; the lesson still ends, and says so
// again.
TEST_F(TutorialSceneTest, ClickRainbowTutDuringTheLessonRaisesTheEventTwiceInAll) {
    GameScene& scene = OpenFirstRun();
    scene.Step(3);
    // As a button of the scene calls it.
    const Platform::RegisteredType* type = scene.Assets().Registry().Find("Tutorial");
    ASSERT_NE(type, nullptr);
    const auto* click = type->FindOperation("ClickRainbowTut");
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(click->Call(scene.Scene(), nullptr));
    EXPECT_EQ(_completions, 1);
    const float x = Hand().x;
    scene.Step(1);
    EXPECT_NEAR(Hand().x, x + 0.025f, 1e-5f) << "the hand sweeps on";
    EXPECT_FALSE(TheTutorial().MergeTutComplete());
    EXPECT_EQ(TheTutorial().HowToMergeRoutineRuns(), 0);
    EXPECT_EQ(scene.TreeCount(), 3) << "the countdown runs";

    Drag(13, S::IndexToPosition(8));
    EXPECT_EQ(_completions, 2);
    EXPECT_EQ(TheTutorial().HowToMergeRoutineRuns(), 1);
}

// A scene without the hand's template shows nothing, and the lesson still ends on a drop.
TEST_F(TutorialSceneTest, WithoutAHandTemplateTheLessonStillEndsOnADrop) {
    _scene = std::make_unique<GameScene>(*_store);
    TheTutorial().Hand.reset();
    _scene->Start();
    TheTutorial().TutorialCompleteEvent.AddListener([this] { ++_completions; });
    _scene->Step(30);
    EXPECT_EQ(TheTutorial().HandObject(), nullptr);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning,
                              "Tutorial has no hand template: the lesson and the hints show nothing"));
    Drag(8, S::IndexToPosition(13));
    EXPECT_EQ(_completions, 1);
    _scene->Step(300);
    EXPECT_EQ(_log.Count(LogLevel::Error), 0u);
}

// With the markers the wrong way round each sweep is empty: one frame each, and the lesson still
// ends on time.
TEST_F(TutorialSceneTest, SwappedMarkersNeitherHangNorKeepTheLessonPastItsTime) {
    _scene = std::make_unique<GameScene>(*_store);
    _scene->Scene().Find("Guide/Trans1")->SetPosition(Trans2Pos);
    _scene->Scene().Find("Guide/Trans2")->SetPosition(Trans1Pos);
    _scene->Start();
    TheTutorial().TutorialCompleteEvent.AddListener([this] { ++_completions; });
    // Up to 60.93 s.
    _scene->Step(1829);
    EXPECT_EQ(Hand(), Trans2Pos) << "the hand waits at the start marker";
    EXPECT_EQ(_completions, 0);
    // Frame 1830 ends at 61 s, frame 1831 after it.
    _scene->Step(3);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(TheTutorial().HowToMergeRoutineRuns(), 1);
}

// The board of slots 2 and 9 (level 1), 5 and 11 (level 0), idle: the hint names (2, 9) and glides
// from above slot 2 to above slot 9 as the engine's smoothing moves it, then parks; the next look
// comes 2.5 s and a frame later.
TEST_F(TutorialSceneTest, AnIdleBoardGetsTheFirstPairGlidedFromTheFirstTreeToTheSecond) {
    OpenLaterRun(FullBoardWithPairs());
    // Looks every 2.5 s from the first frame's end; the one at 5 s is not more than five idle
    // seconds, the one at 7.5 s (frame 225) is.
    ASSERT_TRUE(StepUntilHint(2, 9, 300).has_value());
    EXPECT_EQ(Frame() - 1, 225);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Showing from: 2 -> 9"));
    EXPECT_EQ(HintCount(), 1u);

    const glm::vec3 startPos = S::IndexToPosition(2) + HintOffset;
    const glm::vec3 endPos = S::IndexToPosition(9) + HintOffset;
    EXPECT_EQ(startPos, glm::vec3(0.0f, 0.5f, 1.75f));
    EXPECT_EQ(endPos, glm::vec3(1.0f, 0.5f, 3.75f));
    // The glide the engine's smoothing makes, one step a frame until it is within 0.01.
    std::vector<glm::vec3> expected;
    glm::vec3 position = startPos;
    glm::vec3 velocity(0.0f);
    while (glm::distance(position, endPos) > 0.01f) {
        position = Platform::SmoothDamp(position, endPos, velocity, 0.25f, FrameTime);
        expected.push_back(position);
    }
    expected.push_back(AwayPos);

    const std::vector<glm::vec3> shown = FollowGlide(200);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(glm::distance(shown[i], expected[i]), 0.0f, 1e-4f) << "frame " << i;
    }
    EXPECT_LE(glm::distance(shown[shown.size() - 2], endPos), 0.01f);
    const std::int64_t parkedAt = Frame() - 1;

    // 2.5 s of pause (75 frames); the frame wait after it ends with that same frame, and the look
    // shows the pair again.
    ASSERT_TRUE(StepUntilHint(2, 9, 200).has_value());
    EXPECT_EQ(Frame() - 1 - parkedAt, 75);
}

// A merge 4 s before a look: no hint then; the next look, 2.5 s and a frame later, finds the player
// idle for long enough.
TEST_F(TutorialSceneTest, AMergeFourSecondsBeforeALookPutsTheHintOffUntilTheNextLook) {
    GameScene& scene = OpenLaterRun(FullBoardWithPairs());
    // Looks come every 75 frames (2.5 s); a merge at frame 104 (3.47 s) is 4 s before the look at
    // frame 225 (7.5 s).
    scene.Step(92);
    Drag(5, S::IndexToPosition(11));
    ASSERT_EQ(Frame() - 1, 104);
    ASSERT_EQ(scene.Board()[11], 1);
    EXPECT_NEAR(scene.TheGame().GetLastMergeTime(), 104.0f / 30.0f, 1e-4f);

    scene.Step(225 - 104);
    EXPECT_EQ(HintCount(), 0u) << "the merge was 4 s ago";
    EXPECT_EQ(Hand(), AwayPos);
    ASSERT_TRUE(StepUntilHint(2, 9, 200).has_value());
    EXPECT_EQ(Frame() - 1, 225 + 75);
}

// A drop on slot 8 or 13 during a glide parks the hand at once; the glide goes on from there and
// still ends within 0.01 of its end point.
TEST_F(TutorialSceneTest, ADropOnALessonSlotDuringAGlideParksTheHandAndTheGlideGoesOn) {
    GameScene& scene = OpenLaterRun(FullBoardWithPairs());
    ASSERT_TRUE(StepUntilHint(2, 9, 300).has_value());
    const glm::vec3 endPos = S::IndexToPosition(9) + HintOffset;
    const glm::vec2 start = ScreenOf(S::IndexToPosition(8));
    scene.Player().SendPress(start);
    scene.Step(1);
    scene.Player().SendRelease(start);
    scene.Step(1);
    // Parked by the drop, then one step of the glide from there at the frame's end.
    EXPECT_GT(glm::distance(Hand(), endPos), 500.0f);
    EXPECT_LT(Hand().x, -900.0f);

    std::vector<glm::vec3> shown = FollowGlide(600);
    ASSERT_GE(shown.size(), 2u);
    ASSERT_EQ(shown.back(), AwayPos);
    EXPECT_LE(glm::distance(shown[shown.size() - 2], endPos), 0.01f);
    EXPECT_EQ(HintCount(), 1u);
}

// No pair on the board while the player is idle: the hint looks again every frame, without its
// pause, so the hint comes in the very frame a pair appears. Two slots are free and no sapling is
// on the board; the first sapling makes no pair, the second does.
TEST_F(TutorialSceneTest, WithoutAPairTheHintLooksEveryFrameAndStartsInTheFrameAPairAppears) {
    std::vector<int> board(25, -1);
    for (int slot = 0; slot < 23; ++slot) {
        board[static_cast<std::size_t>(slot)] = slot + 1;
    }
    GameScene& scene = OpenLaterRun(board);
    const auto saplings = [&scene] {
        const std::vector<int> levels = scene.Board();
        return std::count(levels.begin(), levels.end(), 0);
    };
    int frames = 0;
    while (saplings() < 2 && frames < 1200) {
        ASSERT_EQ(HintCount(), 0u) << "no pair yet, frame " << Frame();
        scene.Step(1);
        ++frames;
    }
    ASSERT_EQ(saplings(), 2);
    // Idle for more than 5 s and a pause of 2.5 s since: a look that paused on finding no pair
    // would not be back in this frame.
    ASSERT_GT(SinceLoad(), 5.0 + 2.5);
    EXPECT_EQ(HintLines(23, 24), 1u) << "the frame that planted the pair shows it";
    // Placed above the first of the pair, and one step of the glide on.
    EXPECT_LT(glm::distance(Hand(), S::IndexToPosition(23) + HintOffset), 0.1f);
}

} // namespace
