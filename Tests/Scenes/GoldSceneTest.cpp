#include "Platform/Core/LogCapture.h"
#include "Source/Action/Game.h"
#include "Source/Action/View.h"
#include "Source/SC/C.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Credit {
    std::int64_t Frame;
    double Amount;
};

// Runs `frames` frames and lists every change of the gold total with the frame that made it.
std::vector<Credit> RecordCredits(GameScene& game, int frames) {
    std::vector<Credit> credits;
    for (int i = 0; i < frames; ++i) {
        const std::int64_t frame = game.Scene().Time().FrameCount();
        const double before = Gold::TotalGold();
        game.Step(1);
        if (Gold::TotalGold() != before) {
            credits.push_back({frame, Gold::TotalGold() - before});
        }
    }
    return credits;
}

using GoldSceneTest = GameSceneTest;

TEST_F(GoldSceneTest, BoardProductionIsCreditedAtOnceAndThenEverySecond) {
    GameScene game(*_store);
    game.Start();
    // First run: the lesson's two level-0 trees, planted before the gold routine starts.
    const std::vector<Credit> credits = RecordCredits(game, 95);
    ASSERT_EQ(credits.size(), 4u);
    EXPECT_EQ(credits[0].Frame, 0);
    for (std::size_t i = 1; i < credits.size(); ++i) {
        const std::int64_t gap = credits[i].Frame - credits[i - 1].Frame;
        EXPECT_GE(gap, 30) << "one second is 30 frames";
        EXPECT_LE(gap, 31);
    }
    for (const Credit& credit : credits) {
        EXPECT_DOUBLE_EQ(credit.Amount, 2 * 0.96);
    }
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), 4 * 2 * 0.96);
}

TEST_F(GoldSceneTest, EmptyBoardCreditsNothingUntilATreeGrows) {
    SetEarlierRun(Record(Board({}), 10, 0));
    GameScene game(*_store);
    game.Start();
    // The saved empty board is credited first (0); the countdown plants a level-0 tree in the
    // same frame, which the next credit pays.
    game.Step(1);
    EXPECT_EQ(Gold::TotalGold(), 10);
    EXPECT_EQ(game.TreeCount(), 1);
    EXPECT_EQ(Gold::GoldToStr(Gold::GetAllGoldProdPerSec(), "."), ".96");
    game.Step(31);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), 10.96);
}

TEST_F(GoldSceneTest, ProductionFollowsAMergeOnTheBoard) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    game.TheGame().TreeViewMove.Invoke(8, 13);
    // One level-1 tree: 4 coins x 2 every 2.5 s.
    EXPECT_DOUBLE_EQ(Gold::GetAllGoldProdPerSec(), 3.2);
    const double before = Gold::TotalGold();
    game.Step(31);
    // The merge ended the lesson, so a level-0 tree (0.96) was planted on the next frame.
    EXPECT_DOUBLE_EQ(Gold::TotalGold() - before, 3.2 + 0.96);
}

} // namespace
