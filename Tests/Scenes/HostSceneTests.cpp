#include "Platform/Core/Host.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// The game on the host as a platform's callbacks drive it, and how it ends when the save cannot
// be written.
class HostSceneTest : public GameSceneTest {};

TEST_F(HostSceneTest, APauseFromAPlatformCallbackHasSavedTheGameWhenItReturns) {
    SetEarlierRun(Record(Board({{0, 3}, {4, 5}}), 250, 0));
    GameScene scene(*_store);
    scene.Start();
    scene.Step(40);
    _store->Delete(C::KeyPD);
    ASSERT_TRUE(_store->Flush());

    scene.Player().Host().PauseNow();

    ASSERT_TRUE(_store->Has(C::KeyPD));
    EXPECT_FALSE(_store->HasUnflushedChanges());
    const PlayerData saved = PlayerData::FromJson(_store->GetString(C::KeyPD)).Value();
    EXPECT_EQ(saved.TreeData, scene.Board());
    EXPECT_EQ(scene.Step(5), 0);
}

// The save file held by another program from before the quit to the end of the tries.
TEST_F(HostSceneTest, AQuitThatCannotSaveSaysSoAndReportsTheSessionLost) {
    const Platform::TempFolder folder;
    auto store = Platform::PreferenceStore::Open(folder.Path(), 0ms);
    GameScene scene(*store);
    scene.Start();
    scene.Step(40);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    scene.Player().SendQuit();
    scene.Step(1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(scene.Player().HasQuit());
    EXPECT_EQ(scene.Player().Host().Result(), Platform::Host::Ending::ProgressLost);
    EXPECT_TRUE(_log.Contains(Platform::LogLevel::Error,
                              "The progress of this session was NOT saved: the preference store " +
                                  store->File().string() + " could not be written"));
    EXPECT_FALSE(Platform::PreferenceStore::Open(folder.Path())->Has(C::KeyPD));
}

} // namespace
