/*
 * Runs the game scene frame by frame and checks how the countdown, the lesson, the saved record
 * and the drops act together. A test prepares the store, starts the scene, which loads a saved
 * record at once, and then steps it; the first frame shows the board and, with no lesson running,
 * plants a tree. Trees land in slots the tests don't choose, so they are found by comparing the
 * board before and after. Frame counts rest on a step of 1/30 s.
 */
#include "Platform/Core/Log.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using Platform::LogLevel;
using ::testing::ElementsAre;

namespace {

// Frames of 1/30 s between two plantings: the countdown is reset to 10.75 and fires below 1.
constexpr int FramesBetweenPlantings = 293;

// The slots that differ between two boards.
std::vector<int> ChangedSlots(const std::vector<int>& before, const std::vector<int>& after) {
    // Walks the length of `before`, so `after` must be at least as long. The result is in
    // ascending order, and a slot counts whether its tree appeared, left or changed level.
    std::vector<int> slots;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            slots.push_back(static_cast<int>(i));
        }
    }
    return slots;
}

} // namespace

class GameControllerSceneTest : public GameSceneTest {};

TEST_F(GameControllerSceneTest, FirstRunShowsTheLessonTreesAndSpawnsOnlyOnceTheLessonIsOver) {
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);

    EXPECT_EQ(scene.Board(), Board({{8, 0}, {13, 0}}));
    EXPECT_EQ(scene.ShownBoard(), Board({{8, 0}, {13, 0}}));
    EXPECT_EQ(_store->GetString(C::TutorialShown), "true");
    EXPECT_EQ(scene.TheTutorial().MergeRoutineRuns(), 1);
    EXPECT_EQ(scene.TheTutorial().HowToMergeRoutineRuns(), 0);

    // Twenty seconds of lesson: the countdown does not run.
    scene.Step(600);
    EXPECT_EQ(scene.TreeCount(), 2);
    // Zero is already below the firing limit of 1, so it is the lesson alone that holds planting
    // back, and the first frame after it plants at once.
    EXPECT_EQ(scene.TheGame().TreeTime(), 0.0f);

    scene.TheTutorial().ClickRainbowTut();
    const std::vector<int> lessonBoard = scene.Board();
    scene.Step(1);
    const std::vector<int> firstSpawn = ChangedSlots(lessonBoard, scene.Board());
    ASSERT_EQ(firstSpawn.size(), 1u);
    EXPECT_EQ(scene.Board()[static_cast<std::size_t>(firstSpawn[0])], 0);
    EXPECT_EQ(scene.ShownBoard()[static_cast<std::size_t>(firstSpawn[0])], 0);
    EXPECT_EQ(scene.TheGame().TreeTime(), Game::TimeSep);

    // After 292 frames the countdown stands at 10.75 - 9.733, about 1.017, still not below 1;
    // frame 293 brings it to about 0.983 and plants.
    scene.Step(FramesBetweenPlantings - 1);
    EXPECT_EQ(scene.TreeCount(), 3);
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 4);
    EXPECT_EQ(scene.ShownBoard(), scene.Board());
}

TEST_F(GameControllerSceneTest, TheTutorialKeyIsWrittenOnlyOnTheFirstRun) {
    {
        // The inner scope destroys the first scene before the second opens on the same store, so
        // the store is what carries the state across.
        GameScene first(*_store);
        first.Start();
        first.Step(1);
        first.Player().SendQuit();
        first.Step(1);
    }
    GameScene second(*_store);
    second.Start();
    second.Step(1);
    // The lesson trees come back from the record; no new ones, no lesson, and the countdown runs.
    EXPECT_EQ(second.Board()[8], 0);
    EXPECT_EQ(second.Board()[13], 0);
    // Two lesson trees from the record and one planted on the first frame.
    EXPECT_EQ(second.TreeCount(), 3);
    EXPECT_EQ(second.TheTutorial().MergeRoutineRuns(), 0);
    EXPECT_EQ(second.TheTutorial().HowToMergeRoutineRuns(), 1);
    EXPECT_EQ(second.ShownBoard(), second.Board());
}

TEST_F(GameControllerSceneTest, LaterRunShowsTheSavedBoardGoldAndPrices) {
    const std::vector<int> saved = Board({{0, 3}, {7, 12}, {24, 25}});
    std::vector<double> prices;
    // Prices run from 10.5 to 525 and are all different, so a shifted or swapped entry would fail
    // the comparison.
    for (int i = 0; i < 50; ++i) {
        prices.push_back(10.5 * (i + 1));
    }
    SetEarlierRun(Record(saved, 1234.5, 0, prices));
    GameScene scene(*_store);
    scene.Start();

    // Loaded at the start-up resume, before any frame.
    EXPECT_EQ(scene.Board(), saved);
    EXPECT_EQ(Gold::TotalGold(), 1234.5);
    EXPECT_EQ(S::PurchasePrices(), prices);
    EXPECT_EQ(scene.ShownBoard(), Board({}));

    scene.Step(1);
    // Shown before the first frame, then a new level-0 tree on that very frame.
    const std::vector<int> spawned = ChangedSlots(saved, scene.Board());
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(scene.Board()[static_cast<std::size_t>(spawned[0])], 0);
    std::vector<int> shown = saved;
    // The expected view is the saved board plus the new tree, wherever it landed, so a saved tree
    // that was lost or changed on the way to the view would show here.
    shown[static_cast<std::size_t>(spawned[0])] = 0;
    EXPECT_EQ(scene.ShownBoard(), shown);
    EXPECT_EQ(scene.TheTutorial().MergeRoutineRuns(), 0);
    EXPECT_EQ(scene.TheTutorial().HowToMergeRoutineRuns(), 1);
    // The first once-a-second credit came before the spawn, from the saved board.
    EXPECT_EQ(Gold::TotalGold(), 1234.5 + Gold::GetAllGoldProdPerSec(saved));

    scene.Step(FramesBetweenPlantings - 1);
    EXPECT_EQ(scene.TreeCount(), 4);
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 5);
}

// One saved board and the outcome expected of it. Name becomes the test's suffix, so it must be
// unique and made of letters and digits to suit GoogleTest.
struct NoLessonKeyCase {
    const char* Name;
    std::vector<int> Saved;
    // Whether the lesson's trees fit beside the saved ones.
    bool LessonRuns;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const NoLessonKeyCase& c, std::ostream* out) {
    *out << c.Name;
}

class SavedBoardWithoutLessonKeySceneTest : public GameControllerSceneTest,
                                            public ::testing::WithParamInterface<NoLessonKeyCase> {};

// The record alone, as a hand-made store may hold it.
TEST_P(SavedBoardWithoutLessonKeySceneTest, RunsTheLessonWhereItsTreesFitElseSkipsIt) {
    const NoLessonKeyCase& c = GetParam();
    // Only the record is written and the lesson key stays unset, so the game has to decide from
    // the board whether the lesson can run.
    _store->SetString(C::KeyPD, Record(c.Saved, 50, 0).ToJson());
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);

    // Empty slots hold -1 and level 0 is a real tree, hence the test for zero and above.
    const int savedTrees =
        static_cast<int>(std::ranges::count_if(c.Saved, [](int level) { return level >= 0; }));
    EXPECT_FALSE(_log.ContainsText("Forest position is occuppied"));
    EXPECT_EQ(_store->GetString(C::TutorialShown), "true");
    EXPECT_TRUE(scene.ViewMatchesForest()) << "the saved trees are shown either way";
    // A lower bound only, because the first frame may already have credited gold for the saved
    // trees.
    EXPECT_GE(Gold::TotalGold(), 50.0);
    if (c.LessonRuns) {
        std::vector<int> withLesson = c.Saved;
        withLesson[8] = 0;
        withLesson[13] = 0;
        EXPECT_EQ(scene.Board(), withLesson);
        EXPECT_EQ(scene.ShownBoard(), withLesson);
        EXPECT_EQ(scene.TheTutorial().MergeRoutineRuns(), 1);
        EXPECT_EQ(scene.TheTutorial().HowToMergeRoutineRuns(), 0);
        // 300 frames are more than the 293 of a full countdown, so a countdown running beside the
        // lesson would have planted by now.
        scene.Step(300);
        EXPECT_EQ(scene.TreeCount(), savedTrees + 2) << "no planting during the lesson";
    } else {
        EXPECT_TRUE(_log.Contains(
            LogLevel::Warning,
            "A saved board but no lesson key, and slot 8 or 13 is taken: the lesson is skipped"));
        EXPECT_EQ(scene.TheTutorial().MergeRoutineRuns(), 0);
        EXPECT_EQ(scene.TheTutorial().HowToMergeRoutineRuns(), 1);
        EXPECT_EQ(scene.TreeCount(), savedTrees + 1) << "the countdown runs: a tree on the first frame";
    }
}

// Covers either lesson slot taken, both taken, and neither. In Slot13Taken the saved tree is level
// 0, just like the lesson's own, and still counts as taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedBoardWithoutLessonKeySceneTest,
    ::testing::Values(NoLessonKeyCase{"Slot8Taken", GameSceneTest::Board({{8, 4}, {20, 2}}), false},
                      NoLessonKeyCase{"Slot13Taken", GameSceneTest::Board({{13, 0}}), false},
                      NoLessonKeyCase{"BothTaken", GameSceneTest::Board({{8, 1}, {13, 1}}), false},
                      NoLessonKeyCase{"OtherSlotsTaken",
                                      GameSceneTest::Board({{0, 3}, {7, 2}, {9, 2}, {24, 25}}), true}),
    [](const ::testing::TestParamInfo<NoLessonKeyCase>& info) { return std::string(info.param.Name); });

TEST_F(GameControllerSceneTest, FullBoardKeepsResettingTheCountdownAndChangesNothing) {
    std::vector<int> full;
    for (int slot = 0; slot < 25; ++slot) {
        // Each slot gets a level of its own, 0 to 24, so no two trees can merge and any move would
        // change the board.
        full.push_back(slot);
    }
    SetEarlierRun(Record(full, 0, 0));
    GameScene scene(*_store);
    scene.Start();

    scene.Step(1);
    EXPECT_EQ(_log.CountText("No free locations"), 1u);
    // The countdown is reset even though nothing was planted, so the next try comes 293 frames
    // later and not on the next frame.
    EXPECT_EQ(scene.TheGame().TreeTime(), Game::TimeSep);
    scene.Step(FramesBetweenPlantings - 1);
    EXPECT_EQ(_log.CountText("No free locations"), 1u);
    scene.Step(1);
    EXPECT_EQ(_log.CountText("No free locations"), 2u);
    EXPECT_EQ(scene.TheGame().TreeTime(), Game::TimeSep);
    scene.Step(FramesBetweenPlantings);
    EXPECT_EQ(_log.CountText("No free locations"), 3u);

    EXPECT_EQ(scene.Board(), full);
    EXPECT_EQ(scene.ShownBoard(), full);
    EXPECT_FALSE(scene.TheGame().HasFreeSpace());
}

TEST_F(GameControllerSceneTest, HasFreeSpaceWhileOneSlotIsEmpty) {
    std::vector<int> board(25, 4);
    // With a single hole the planted tree has just one place to go, so slot 17 can be checked
    // directly.
    board[17] = -1;
    SetEarlierRun(Record(board, 0, 0));
    GameScene scene(*_store);
    scene.Start();
    // Holds before any frame, since the record is loaded by Start.
    EXPECT_TRUE(scene.TheGame().HasFreeSpace());
    scene.Step(1);
    EXPECT_EQ(scene.Board()[17], 0);
    EXPECT_FALSE(scene.TheGame().HasFreeSpace());
}

TEST_F(GameControllerSceneTest, BoostTakesOneSecondOffTheCurrentWait) {
    SetEarlierRun(Record(Board({}), 0, 0));
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);
    ASSERT_EQ(scene.TreeCount(), 1);

    scene.TheGame().ReduceTreeTime();
    EXPECT_EQ(scene.TheGame().TreeTime(), 9.75f);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "9.75"));
    // 30 frames sooner than without the boost.
    scene.Step(FramesBetweenPlantings - 31);
    EXPECT_EQ(scene.TreeCount(), 1);
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 2);
    EXPECT_EQ(scene.TheGame().TreeTime(), Game::TimeSep);
}

TEST_F(GameControllerSceneTest, BoostDuringTheLessonPlantsNothing) {
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);
    scene.TheGame().ReduceTreeTime();
    scene.TheGame().ReduceTreeTime();
    // The countdown stood at 0 and isn't clamped, so two boosts leave -2. It stays there through
    // the 60 frames below, as the lesson stops both counting and planting.
    EXPECT_EQ(scene.TheGame().TreeTime(), -2.0f);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "-2"));
    scene.Step(60);
    EXPECT_EQ(scene.TreeCount(), 2);
    EXPECT_EQ(scene.TheGame().TreeTime(), -2.0f);

    // Once the lesson is over the first counted frame plants at once.
    scene.TheTutorial().ClickRainbowTut();
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 3);
}

TEST_F(GameControllerSceneTest, ADropReachesTheForestThenTheViewThenLaterListeners) {
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);
    EXPECT_EQ(scene.TheGame().GetMergableTrees(), (std::array<int, 2>{8, 13}));
    // Asks for partners of the level-0 tree in slot 8; the slot itself is left out of the answer.
    EXPECT_EQ(scene.TheGame().GetMergables(0, 8), std::vector<int>{13});

    // A listener added after Game's, as the tutorial's is: it sees the drop already applied.
    std::vector<int> seenByLaterListener;
    std::vector<int> shownToLaterListener;
    scene.TheGame().TreeViewMove.AddListener([&](int, int) {
        seenByLaterListener = scene.Board();
        shownToLaterListener = scene.ShownBoard();
    });
    // Listeners run within Invoke, so the results can be compared right after it without stepping
    // a frame.
    scene.TheGame().TreeViewMove.Invoke(8, 13);

    EXPECT_EQ(scene.Board(), Board({{13, 1}}));
    EXPECT_EQ(seenByLaterListener, Board({{13, 1}}));
    // Had the view been updated after this listener, it would have seen the two lesson trees still
    // shown.
    EXPECT_EQ(shownToLaterListener, Board({{13, 1}}));
    EXPECT_EQ(scene.ShownBoard(), Board({{13, 1}}));
    // The first level 1 ever: the card, and the level recorded through GameData.
    EXPECT_EQ(scene.TheDiscover().LastShownLevel(), 1);
    EXPECT_EQ(scene.Data().GetLastUnlockedTree(), 1);
    EXPECT_EQ(_store->GetInt(C::KeyLastUnlockedTree), 1);
    // One tree is left, so there is no pair to offer and the optional is empty.
    EXPECT_EQ(scene.TheGame().GetMergableTrees(), std::nullopt);
}

TEST_F(GameControllerSceneTest, PurchasedTreeReachesTheBoardAndTheView) {
    SetEarlierRun(Record(Board({}), 0, 0));
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);
    // Taken after the first frame has planted its tree, so that the purchase is the only
    // difference found below.
    const std::vector<int> before = scene.Board();
    scene.TheGame().AddPurchasedTree(7);
    const std::vector<int> changed = ChangedSlots(before, scene.Board());
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(scene.Board()[static_cast<std::size_t>(changed[0])], 7);
    EXPECT_EQ(scene.ShownBoard()[static_cast<std::size_t>(changed[0])], 7);
}

TEST_F(GameControllerSceneTest, LastMergeTimeComesFromTheView) {
    GameScene scene(*_store);
    scene.Start();
    EXPECT_EQ(scene.TheGame().GetLastMergeTime(), 0.0f);
    // Written straight to the view and read back through Game, which shows that Game passes on the
    // view's value and holds no copy from Start.
    scene.TheView().LastMergeTime = 4.5f;
    EXPECT_EQ(scene.TheGame().GetLastMergeTime(), 4.5f);
}
