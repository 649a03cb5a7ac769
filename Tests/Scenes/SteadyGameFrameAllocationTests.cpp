#include "Source/SC/S.h"
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/FullBoardGame.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/Tutorial.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/RainbowComp.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Gold.h"
#include "Source/Single/GoldUi.h"
#include "Source/Single/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ::testing::IsEmpty;

// The process-wide gold total and price table back at their start before and after. No log
// capture: a capture keeps each line it is given, and the full board logs "No free locations" at
// every spawn; what is measured is the game's frame with the game's own log sinks.
class SteadyGameFrameTest : public ::testing::Test {
protected:
    SteadyGameFrameTest() { ResetProcessWideState(); }
    ~SteadyGameFrameTest() override { ResetProcessWideState(); }

private:
    static void ResetProcessWideState() {
        Gold::ResetForTests();
        S::ResetForTests();
    }
};

// The game's steady frame as the game benchmark builds it (the complete game on a full board: every
// tree's gold label popping, the read-outs refreshing, every hand and routine running): every frame
// from the end of the warm-up up to the first autosave runs without touching the heap, the frames
// that plant (or find no room to plant) included.
TEST_F(SteadyGameFrameTest, AFullBoardAllocatesNothingBetweenAutosaves) {
    FullBoardGame game;
    ASSERT_EQ(game.Scene().TreeCount(), 25);
    const double goldBefore = Gold::TotalGold();
    const float treeTimeBefore = game.Scene().TheGame().TreeTime();

    const std::vector<GoldComp*> labels = game.Scene().Scene().FindObjectsOfType<GoldComp>();
    ASSERT_EQ(labels.size(), 25u) << "a gold label on every tree";
    const GoldUi* ui = game.Scene().Scene().FindObjectOfType<GoldUi>();
    ASSERT_NE(ui, nullptr);
    ui->TotalGoldText->SetString("-");

    Platform::Scene& scene = game.Scene().Scene();
    const Platform::GameObject& boostHand = scene.FindObjectOfType<RainbowComp>()->Hand->GameObject();
    const Platform::GameObject& storeHand = scene.FindObjectOfType<Store>()->Hand->GameObject();
    const Platform::GameObject& rewardHand = scene.FindObjectOfType<AdsManager>()->Hand->GameObject();
    const Platform::GameObject& hintHand = *game.Scene().TheTutorial().HandObject();
    int boostHandFrames = 0;
    int storeHandFrames = 0;
    int rewardHandFrames = 0;
    int hintFrames = 0;

    std::vector<std::string> allocatingFrames;
    for (int frame = 0; frame < FullBoardGame::SteadyFrames; ++frame) {
        const std::uint64_t before = AllocationCount();
        const int ran = game.Step(1);
        const std::uint64_t made = AllocationCount() - before;
        ASSERT_EQ(ran, 1);
        if (made != 0) {
            allocatingFrames.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
        }
        boostHandFrames += boostHand.ActiveSelf() ? 1 : 0;
        storeHandFrames += storeHand.ActiveSelf() ? 1 : 0;
        rewardHandFrames += rewardHand.ActiveSelf() ? 1 : 0;
        hintFrames += hintHand.Position().y > -100.0f ? 1 : 0;
    }

    EXPECT_THAT(allocatingFrames, IsEmpty());
    // Every hand of the game pulsed, and the merge hint glided, within the measured frames; but not
    // the store's: on a full board no purchase would go through, so it has nothing to point at.
    EXPECT_GT(boostHandFrames, 0);
    EXPECT_EQ(storeHandFrames, 0);
    EXPECT_GT(rewardHandFrames, 0);
    EXPECT_GT(hintFrames, 0);
    // The frames did the game's work: the board was credited and the spawn countdown ran.
    EXPECT_GT(Gold::TotalGold(), goldBefore);
    EXPECT_NE(game.Scene().TheGame().TreeTime(), treeTimeBefore);
    EXPECT_EQ(game.Scene().TreeCount(), 25);
    // The labels kept popping and the read-outs kept being written.
    for (const GoldComp* label : labels) {
        EXPECT_EQ(label->RoutineCount(), 1u);
    }
    EXPECT_NE(ui->TotalGoldText->String(), "-");
}

} // namespace
