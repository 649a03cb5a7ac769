#include "Source/SC/S.h"
#include "Platform/Core/Clock.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Game.h"
#include "Source/Action/Tutorial.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// What a player's first session leaves behind, read back as the next start would see it.
struct FirstSession {
    std::vector<int> Board;
    double Gold = 0;
    std::vector<double> Prices;
};

} // namespace

// The whole road of a saved game through a real database file: one run of the game plays and
// quits, the process ends, and a later run opens the same folder an hour later.
class SavedGameOnDiskSceneTest : public GameSceneTest {
protected:
    FirstSession PlayFirstSessionAndQuit() {
        auto store = Platform::PreferenceStore::Open(_folder.Path());
        GameScene scene(*store);
        scene.Start();
        scene.Step(1);
        // The lesson: the two saplings merge, then the lesson ends and the countdown plants.
        scene.TheGame().TreeViewMove.Invoke(8, 13);
        scene.TheTutorial().ClickRainbowTut();
        scene.Step(300);
        S::PurchaseTree(1);

        FirstSession session{scene.Board(), 0, S::PurchasePrices()};
        scene.Player().SendQuit();
        scene.Step(1);
        EXPECT_TRUE(scene.Player().HasQuit());
        // Gold credited up to the quit is what the record holds.
        session.Gold = Gold::TotalGold();
        return session;
    }

    // A new process: the class-wide state starts afresh, as it would.
    static void RestartProcess() {
        Gold::ResetForTests();
        S::ResetForTests();
    }

    Platform::TempFolder _folder;
};

TEST_F(SavedGameOnDiskSceneTest, ALaterRunRestoresTheBoardGoldPricesAndCountersFromTheFile) {
    const FirstSession first = PlayFirstSessionAndQuit();
    ASSERT_EQ(first.Board[13], 1);
    RestartProcess();

    constexpr double SecondsAway = 3600;
    auto store = Platform::PreferenceStore::Open(_folder.Path());
    GameScene later(*store, GameScene::StartTicks() + static_cast<std::int64_t>(SecondsAway) * 10'000'000 +
                                static_cast<std::int64_t>(301.0 / 30.0 * 10'000'000));
    later.Start();

    EXPECT_EQ(later.Board(), first.Board);
    EXPECT_EQ(S::PurchasePrices(), first.Prices);
    const double rate = Gold::GetAllGoldProdPerSec(first.Board);
    EXPECT_NEAR(Gold::TotalGold(), first.Gold + SecondsAway * rate, 1e-6 * rate);
    EXPECT_EQ(store->GetInt(C::KeyNumTimesPlayed), 1) << "counted before the first frame";
    later.Step(1);
    EXPECT_EQ(store->GetInt(C::KeyNumTimesPlayed), 2);
    EXPECT_EQ(store->GetInt(C::KeyLastUnlockedTree), 1);
    EXPECT_EQ(later.TheTutorial().MergeRoutineRuns(), 0) << "the lesson is not shown again";
}

TEST_F(SavedGameOnDiskSceneTest, WritesThatNoPauseOrQuitFlushedAreNotInTheFile) {
    {
        auto store = Platform::PreferenceStore::Open(_folder.Path());
        GameScene scene(*store);
        scene.Start();
        scene.Step(5);
        // The process dies here: no pause, no quit.
    }
    RestartProcess();
    auto store = Platform::PreferenceStore::Open(_folder.Path());
    EXPECT_FALSE(store->Has(C::KeyPD));
    EXPECT_FALSE(store->Has(C::TutorialShown)) << "a first run that never saved starts as a first run again";
}

TEST_F(SavedGameOnDiskSceneTest, ACrashLosesAtMostTheLastMinuteOfPlay) {
    constexpr int FramesPerSecond = 30;
    std::vector<int> boardAtMinute;
    double goldAtMinute = 0;
    {
        auto store = Platform::PreferenceStore::Open(_folder.Path());
        GameScene scene(*store);
        scene.Start();
        scene.Step(1);
        scene.TheTutorial().ClickRainbowTut();
        // Half a second short of a minute, then half a second past it.
        scene.Step(59 * FramesPerSecond + FramesPerSecond / 2 - 1);
        EXPECT_FALSE(store->Has(C::KeyPD)) << "no save before a minute of play";
        EXPECT_TRUE(store->HasUnflushedChanges());
        scene.Step(FramesPerSecond);
        ASSERT_TRUE(store->Has(C::KeyPD)) << "saved once a minute of play has passed";
        EXPECT_FALSE(store->HasUnflushedChanges()) << "saved and flushed as a pause does";
        boardAtMinute = scene.Board();
        goldAtMinute = Gold::TotalGold();
        // Another 30 s of play, then the process dies: no pause, no quit.
        scene.Step(30 * FramesPerSecond);
    }
    RestartProcess();
    auto store = Platform::PreferenceStore::Open(_folder.Path());
    ASSERT_TRUE(store->Has(C::KeyPD));
    const Platform::JsonResult<PlayerData> saved = PlayerData::FromJson(store->GetString(C::KeyPD));
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_EQ(saved.Value().TreeData, boardAtMinute);
    const std::int64_t savedAfter =
        PlayerData::ParseTicks(saved.Value().Time).value() - GameScene::StartTicks();
    EXPECT_GE(savedAfter, 60 * Platform::Clock::TicksPerSecond);
    EXPECT_LE(savedAfter, 61 * Platform::Clock::TicksPerSecond);
    EXPECT_LE(saved.Value().TotalGold, goldAtMinute);
    EXPECT_TRUE(store->Has(C::TutorialShown)) << "the lesson is not shown again";
    EXPECT_EQ(store->GetInt(C::KeyNumTimesPlayed), 1);
}
