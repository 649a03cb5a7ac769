/*
 * Sends drops from slot to slot through the whole game scene and compares what they leave behind:
 * the board, the board as shown, the discovery card and the stored highest level. Each test starts
 * a scene on the fixture's store and steps one frame before it invokes TreeViewMove, so that the
 * drop meets trees already in place.
 */
#include "Platform/Core/LogCapture.h"
#include "Source/Action/Game.h"
#include "Source/Action/View.h"
#include "Source/SC/C.h"
#include "Source/Single/Discover.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Platform::LogLevel;
using ForestSceneTest = GameSceneTest;

TEST_F(ForestSceneTest, FirstMergeOfTheLessonShowsTheNewLevelAndRecordsIt) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    ASSERT_EQ(game.Board(), Board({{8, 0}, {13, 0}}));

    game.TheGame().TreeViewMove.Invoke(8, 13);
    EXPECT_EQ(game.Board(), Board({{13, 1}}));
    EXPECT_EQ(game.TheDiscover().LastShownLevel(), 1);
    EXPECT_EQ(_store->GetInt(C::KeyLastUnlockedTree), 1);
    EXPECT_EQ(game.ShownBoard(), Board({{13, 1}}));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Moving tree from index: 8 to index: 13"));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Merging trees"));
}

TEST_F(ForestSceneTest, MergeToALevelReachedBeforeShowsNoCard) {
    // Two level-3 trees merge into level 4, below the recorded 6, so card and record stay put. The
    // first frame also plants a tree in a free slot, hence only slot 1 is compared.
    SetEarlierRun(Record(Board({{0, 3}, {1, 3}}), 0, 0));
    _store->SetInt(C::KeyLastUnlockedTree, 6);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    game.TheGame().TreeViewMove.Invoke(0, 1);
    EXPECT_EQ(game.Board()[1], 4);
    EXPECT_EQ(game.TheDiscover().LastShownLevel(), -1);
    EXPECT_EQ(_store->GetInt(C::KeyLastUnlockedTree), 6);
}

TEST_F(ForestSceneTest, DropFromAnEmptySlotReachesNeitherModelNorView) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    game.TheGame().TreeViewMove.Invoke(2, 8);
    EXPECT_EQ(game.Board(), Board({{8, 0}, {13, 0}}));
    EXPECT_EQ(game.ShownBoard(), Board({{8, 0}, {13, 0}}));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "No tree at index: 2"));
}

} // namespace
