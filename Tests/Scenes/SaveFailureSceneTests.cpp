#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/MemoryPreferencePersistence.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/GameData.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Info.h"
#include "Source/SC/C.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::LogLevel;
using Platform::PreferenceEntry;

constexpr int FramesPerSecond = 30;
constexpr const char* DiskFull = "database or disk is full";
constexpr const char* FailedPauseSave = "The progress could not be saved at pause: database or disk is full";

// The game over a store whose writes fail when the test says so (or over a real file in a folder
// of its own), in German so that the toast is seen to speak the player's language.
class SaveFailureSceneTest : public GameSceneTest {
protected:
    enum class Persistence { FailingOnDemand, File };

    explicit SaveFailureSceneTest(Persistence kind = Persistence::FailingOnDemand) {
        if (kind == Persistence::File) {
            _folder = std::make_unique<Platform::TempFolder>();
            _store = Platform::PreferenceStore::Open(_folder->Path());
        } else {
            auto persistence = std::make_unique<Platform::MemoryPreferencePersistence>();
            _persistence = persistence.get();
            _store = Platform::PreferenceStore::OpenWith(std::move(persistence));
        }
        SetEarlierRun(Record(Board({{0, 3}, {6, 5}}), 500, 0));
        EXPECT_TRUE(_store->Flush());
        Translator::ResetForTests();
        _game = std::make_unique<GameScene>(*_store);
        _game->Player().Device().SetSystemLanguage("de");
        _game->Start();
    }
    ~SaveFailureSceneTest() override { Translator::ResetForTests(); }

    // The save-failed toasts on the screen now.
    int ToastsShowing() {
        const std::string text = Translator::Translate(GameData::SaveFailedKey);
        const std::vector<Info*> toasts = _game->Scene().FindObjectsOfType<Info>(true);
        return static_cast<int>(
            std::ranges::count_if(toasts, [&](const Info* info) { return info->Message == text; }));
    }
    // Steps one frame at a time until `done` holds, at most `most` frames; the frames stepped. Counts
    // the save-failed toasts that appear meanwhile in NewToasts.
    template <class Done>
    int StepUntil(Done done, int most) {
        int before = ToastsShowing();
        for (int frames = 1; frames <= most; ++frames) {
            _game->Step(1);
            const int now = ToastsShowing();
            NewToasts += std::max(0, now - before);
            before = now;
            if (done()) {
                return frames;
            }
        }
        return most + 1;
    }
    int StepUntilFailedFlushes(std::size_t count, int most) {
        return StepUntil([&] { return FailedFlushes() == count; }, most);
    }
    // Flushes that failed so far: the store logs each.
    std::size_t FailedFlushes() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(_log.Entries(), [](const Platform::LogEntry& e) {
                return e.Level == LogLevel::Error && e.Text.starts_with("Could not save ");
            }));
    }
    std::vector<PreferenceEntry> Persisted() const {
        std::vector<PreferenceEntry> entries;
        for (const auto& [key, value] : _persistence->Saved()) {
            entries.push_back({key, value});
        }
        return entries;
    }
    // Whether the persistence holds exactly what the game sees: nothing held in memory only.
    void ExpectEverythingPersisted() {
        EXPECT_FALSE(_store->HasUnflushedChanges());
        EXPECT_EQ(Persisted(), _store->Entries());
        const PlayerData saved = PlayerData::FromJson(_store->GetString(C::KeyPD)).Value();
        EXPECT_EQ(saved.TreeData, _game->Board());
    }
    void Pause() {
        _game->Player().SendPause();
        ASSERT_EQ(_game->Step(1), 0);
    }
    void Resume() {
        _game->Player().SendResume();
        ASSERT_EQ(_game->Step(1), 1);
    }

    static constexpr int AutosaveFrames = static_cast<int>(GameData::AutosaveSeconds * FramesPerSecond);
    static constexpr int RetryFrames = static_cast<int>(GameData::SaveRetrySeconds * FramesPerSecond);

    std::unique_ptr<Platform::TempFolder> _folder;
    Platform::MemoryPreferencePersistence* _persistence = nullptr;
    std::unique_ptr<GameScene> _game;
    int NewToasts = 0;
};

TEST_F(SaveFailureSceneTest, APauseWhoseSaveFailsForAMomentIsSavedBeforeItReturnsAndTellsNobody) {
    _game->Step(40);
    // The game's own flush and the host's first try again fail; the second succeeds.
    _persistence->FailNextWrites(2, "database is locked");
    Pause();
    EXPECT_EQ(FailedFlushes(), 2u);
    ExpectEverythingPersisted();
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "The save at pause was written when tried again"));

    Resume();
    StepUntil([] { return false; }, FramesPerSecond);
    EXPECT_EQ(NewToasts, 0);
}

TEST_F(SaveFailureSceneTest, APauseThatCannotSaveTellsThePlayerOnTheResumeAndPlayTriesAgainSoon) {
    _game->Step(40);
    _persistence->FailWrites(DiskFull);
    Pause();
    // The game's flush and the host's four tries.
    EXPECT_EQ(FailedFlushes(), 5u);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, FailedPauseSave));
    EXPECT_TRUE(_store->HasUnflushedChanges());
    EXPECT_EQ(ToastsShowing(), 0);

    Resume();
    EXPECT_EQ(ToastsShowing(), 1);
    EXPECT_EQ(Translator::Translate(GameData::SaveFailedKey),
              "Dein Fortschritt konnte nicht gespeichert werden.");

    // The disk has room again: a few seconds of play later the progress is saved, not a minute.
    _persistence->FailWrites(std::nullopt);
    EXPECT_NEAR(StepUntil([&] { return !_store->HasUnflushedChanges(); }, AutosaveFrames), RetryFrames, 2);
    ExpectEverythingPersisted();
    EXPECT_EQ(NewToasts, 0);
}

TEST_F(SaveFailureSceneTest, AFailedAutosaveIsTriedAgainEveryFewSecondsAndToldOnceAnEpisode) {
    // Nothing written since the start (the launch count, the board's new trees) reaches the disk.
    _persistence->FailWrites(DiskFull);
    EXPECT_NEAR(StepUntilFailedFlushes(1, 2 * AutosaveFrames), AutosaveFrames, 2);
    EXPECT_EQ(NewToasts, 1);

    // Tried again after a few seconds each, never every frame, and told no more while it fails.
    for (std::size_t failures = 2; failures <= 5; ++failures) {
        EXPECT_NEAR(StepUntilFailedFlushes(failures, AutosaveFrames), RetryFrames, 2) << failures;
    }
    EXPECT_EQ(NewToasts, 1);

    // The disk recovers: the next try writes everything held since the start.
    _persistence->FailWrites(std::nullopt);
    EXPECT_NEAR(StepUntil([&] { return !_store->HasUnflushedChanges(); }, AutosaveFrames), RetryFrames, 2);
    ExpectEverythingPersisted();
    EXPECT_TRUE(std::ranges::any_of(Persisted(),
                                    [](const PreferenceEntry& e) { return e.Key == C::KeyNumTimesPlayed; }));

    // A new failure after that success is a new episode, told again: at the next minute's save.
    _persistence->FailWrites(DiskFull);
    EXPECT_NEAR(StepUntilFailedFlushes(6, 2 * AutosaveFrames), AutosaveFrames, 2);
    EXPECT_EQ(NewToasts, 2);
}

TEST_F(SaveFailureSceneTest, AQuitThatCannotSaveReportsTheStoresReason) {
    _game->Step(40);
    _persistence->FailWrites(DiskFull);
    _game->Player().SendQuit();
    _game->Step(1);
    EXPECT_EQ(_game->Player().Host().Result(), Platform::Host::Ending::ProgressLost);
    EXPECT_EQ(_game->Player().Host().LostSaveReason(), DiskFull);
    EXPECT_TRUE(_log.Contains(LogLevel::Error,
                              "The progress of this session was NOT saved: the store in memory "
                              "could not be written: database or disk is full"));
}

// The save file or its whole folder removed while the game runs (a player starting over by hand, a
// cleaner): SQLite would write on into the removed file, and the game must not take that for a save.
class DataFolderGoneSceneTest : public SaveFailureSceneTest {
protected:
    DataFolderGoneSceneTest() : SaveFailureSceneTest(Persistence::File) {}

    // Whether a store opened afresh on the folder holds what the game holds, as the next start reads it.
    void ExpectTheFolderHoldsEverything() {
        EXPECT_FALSE(_store->HasUnflushedChanges());
        const auto onDisk = Platform::PreferenceStore::Open(_folder->Path());
        EXPECT_EQ(onDisk->Entries(), _store->Entries());
        EXPECT_EQ(PlayerData::FromJson(onDisk->GetString(C::KeyPD)).Value().TreeData, _game->Board());
    }
    std::string FolderGone() const { return "its folder " + _folder->Path().string() + " is gone"; }
};

TEST_F(DataFolderGoneSceneTest, AFolderGoneAtAPauseIsToldOnTheResumeAndTheSaveIsWrittenOnceItIsBack) {
    _game->Step(40);
    std::filesystem::remove_all(_folder->Path());
    Pause();
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "The progress could not be saved at pause: " + FolderGone()));
    EXPECT_EQ(_store->FlushFailure(), FolderGone());
    Resume();
    EXPECT_EQ(ToastsShowing(), 1);

    // Tried again every few seconds, told no more, and the folder is not made behind the player's back.
    const std::size_t failures = FailedFlushes();
    EXPECT_NEAR(StepUntilFailedFlushes(failures + 1, AutosaveFrames), RetryFrames, 2);
    EXPECT_FALSE(std::filesystem::exists(_folder->Path()));
    EXPECT_EQ(NewToasts, 0);

    std::filesystem::create_directory(_folder->Path());
    EXPECT_NEAR(StepUntil([&] { return !_store->HasUnflushedChanges(); }, AutosaveFrames), RetryFrames, 2);
    ExpectTheFolderHoldsEverything();
    EXPECT_EQ(NewToasts, 0);
}

TEST_F(DataFolderGoneSceneTest, AFileRemovedDuringPlayFailsThatAutosaveAndTheRetryWritesItAnew) {
    _game->Step(40);
    std::filesystem::remove(_store->File());
    EXPECT_NEAR(StepUntilFailedFlushes(1, 2 * AutosaveFrames), AutosaveFrames - 40, 2);
    EXPECT_EQ(_store->FlushFailure(), "the file was removed");
    EXPECT_EQ(NewToasts, 1);
    EXPECT_NEAR(StepUntil([&] { return !_store->HasUnflushedChanges(); }, AutosaveFrames), RetryFrames, 2);
    ExpectTheFolderHoldsEverything();
    EXPECT_EQ(NewToasts, 1);
}

} // namespace
