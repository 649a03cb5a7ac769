#include "App/MainScene.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// A sound output that records what the host asks of it besides the plays.
class RecordingAudio : public Platform::HeadlessAudioDevice {
public:
    std::vector<std::string> Calls;
    std::vector<double> UpdateTimes;

    void Update(double gameTime) override {
        Calls.emplace_back("Update");
        UpdateTimes.push_back(gameTime);
    }
    void Pause() override { Calls.emplace_back("Pause"); }
    void Resume() override { Calls.emplace_back("Resume"); }
};

// A backend with a sound output of its own, as the native one has.
class BackendWithAudio : public Platform::HeadlessBackend {
public:
    RecordingAudio Sound;
    Platform::AudioDevice* Audio() override { return &Sound; }
};

// The game's scene plays on the backend's sound output, which follows the frames with the game time
// and pauses and resumes with the game, whether a frame's events or a platform callback pause it.
TEST_F(HostSceneTest, TheBackendsSoundOutputFollowsTheFramesAndThePauses) {
    auto owned = std::make_unique<BackendWithAudio>();
    BackendWithAudio& backend = *owned;
    Platform::HostOptions options;
    options.Preferences = _store.get();
    options.LocalTimeTicks = GameScene::StartTicks();
    Platform::Host host(std::move(owned), options);
    MainScene::Build(host.Scene());
    host.Start();
    ASSERT_EQ(host.Audio(), &backend.Sound);
    ASSERT_EQ(host.Scene().Services().Audio, &backend.Sound);

    host.Step(2);
    backend.Push({Platform::PlatformEvent::Kind::Pause});
    host.Step(3);
    backend.Push({Platform::PlatformEvent::Kind::Resume});
    host.Step(1);
    host.PauseNow();
    host.PauseNow();
    host.ResumeNow();

    EXPECT_THAT(backend.Sound.Calls,
                ::testing::ElementsAre("Update", "Update", "Pause", "Resume", "Update", "Pause", "Resume"));
    EXPECT_THAT(backend.Sound.UpdateTimes, ::testing::ElementsAre(::testing::DoubleNear(1.0 / 30.0, 1e-9),
                                                                  ::testing::DoubleNear(2.0 / 30.0, 1e-9),
                                                                  ::testing::DoubleNear(3.0 / 30.0, 1e-9)));
    EXPECT_TRUE(host.HeadlessAudio().Plays().empty());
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
                              "The progress of this session was NOT saved: the file " +
                                  store->File().string() + " could not be written: database is locked"));
    EXPECT_FALSE(Platform::PreferenceStore::Open(folder.Path())->Has(C::KeyPD));
}

} // namespace
