/*
 * Exercises the host: building it, running frames, pausing, quitting, pacing its loop, retrying
 * failed saves, and quitting on signals. Small components record the scene's events or save
 * preferences, while a stepped clock replaces real time, so retry waits and frame deadlines are
 * checked without waiting. A save passes from Saver through the preference store to a SQLite file,
 * and a second connection can hold that file to make the flush fail. The host then tries again
 * within the same pause or quit and reports the outcome through Result, LostSaveReason and the
 * log.
 */
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Platform/Core/JournalBackend.h"
#include "Tests/Platform/Core/MomentProbe.h"
#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Platform::Host;
using Platform::HostOptions;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::PreferenceStore;
using Platform::TempFolder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace std::chrono_literals;

// Saves as the game does: a value written and flushed at every pause and at the quit.
class Saver : public Platform::ComponentOf<Saver> {
public:
    // Counts attempts, failed ones too, and is also the value stored, so the number on disk tells
    // which save got there last.
    int Saves = 0;
    // Counts this component's own flushes that returned false; the host's later tries do not show
    // here.
    int FailedSaves = 0;

protected:
    void OnPause() override { Save(); }
    void OnQuit() override { Save(); }

private:
    // The value is set before the flush, so when the flush fails the store still holds it as an
    // unflushed change, which a later try can write.
    void Save() {
        ++Saves;
        Scene().Preferences().SetInt("Saves", Saves);
        FailedSaves += Scene().Preferences().Flush() ? 0 : 1;
    }
};

// Reads every service as its object is destroyed, the last moment a component has.
class ServiceReader : public Platform::ComponentOf<ServiceReader> {
public:
    explicit ServiceReader(std::vector<std::string>& seen) : _seen(&seen) {}

protected:
    void OnDestroy() override {
        auto& scene = Scene();
        _seen->push_back(scene.Preferences().GetString("Name"));
        _seen->push_back(std::to_string(scene.Screen().Width()));
        _seen->push_back(scene.Device().ModelName());
        // Comes after the reads, so the list holds the old name; the write itself shows that the
        // store still takes changes at this point.
        scene.Preferences().SetString("Name", "written while closing");
    }

private:
    std::vector<std::string>* _seen;
};

// Real time that moves only when the host sleeps, recording every deadline it was asked to wait for.
struct SteppedClock {
    Platform::WallClock::TimePoint Now{};
    std::vector<Platform::WallClock::TimePoint> Sleeps;
    std::function<void()> OnSleep;

    // The returned functions point back to this object, so it must stay in place and outlive the
    // host that uses them.
    Platform::WallClock Clock() {
        return {.Now = [this] { return Now; },
                .SleepUntil =
                    [this](Platform::WallClock::TimePoint until) {
                        // Recorded before OnSleep runs, so a hook that looks at the size of Sleeps
                        // counts the wait it is in.
                        Sleeps.push_back(until);
                        // A deadline already past leaves the time alone instead of turning it
                        // back.
                        Now = std::max(Now, until);
                        if (OnSleep) {
                            OnSleep();
                        }
                    }};
    }
};

// Stepping a host on this backend adds no waits of its own, so the tests that count sleeps see the
// retries alone.
std::unique_ptr<Platform::Backend> Unpaced() {
    return std::make_unique<Platform::HeadlessBackend>();
}

// Another program that holds the store's file in an exclusive transaction until released.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_database), SQLITE_OK);
        // An exclusive transaction takes its lock at BEGIN, without a write, so the file is held
        // as soon as the constructor returns.
        EXPECT_EQ(sqlite3_exec(_database, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(_database);
    }
    ~StoreLock() {
        Release();
        sqlite3_close(_database);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    void Release() {
        // Autocommit is 0 while the transaction is open. After an early release it is back to 1,
        // and the destructor's second call does nothing.
        if (sqlite3_get_autocommit(_database) == 0) {
            sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

private:
    sqlite3* _database = nullptr;
};

std::string NotSavedMessage(const PreferenceStore& store, const std::string& reason) {
    return "The progress of this session was NOT saved: the file " + store.File().string() +
           " could not be written: " + reason;
}

// What SQLite says of a file that another connection holds.
constexpr const char* Locked = "database is locked";

// A backend whose frames last whatever the test says.
class FrameLengthBackend : public Platform::HeadlessBackend {
public:
    explicit FrameLengthBackend(double seconds) : _seconds(seconds) {}
    double NominalFrameDuration() const override { return _seconds; }

private:
    double _seconds;
};

// NaN needs its own case because it compares false with everything, so a plain test for values at
// or below zero would let it through.
TEST(Host, RefusesABackendWhoseFramesLastNoFiniteTimeAboveZero) {
    for (const double seconds : {0.0, -0.02, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(Host(std::make_unique<FrameLengthBackend>(seconds), {}), Platform::GameError);
    }
    // The tiniest duration still makes a rate, capped at a million frames a second.
    Host tiny(std::make_unique<FrameLengthBackend>(std::numeric_limits<double>::denorm_min()), {});
    // One divided by the smallest double overflows to infinity, so the rate can't come from the
    // bare quotient.
    EXPECT_EQ(tiny.Scene().Time().TargetFrameRate(), 1'000'000);
    Host slow(std::make_unique<FrameLengthBackend>(10.0), {});
    // Ten seconds a frame would be 0.1 frames a second, which is raised to 1.
    EXPECT_EQ(slow.Scene().Time().TargetFrameRate(), 1);
}

// The inner block ends the host's life, and with it the scene's; the reader's OnDestroy runs then,
// and the list outlives the block to be checked.
TEST(Host, ServicesOutliveTheSceneSoOnDestroyStillReachesThem) {
    std::vector<std::string> seen;
    {
        auto store = PreferenceStore::OpenInMemory();
        store->SetString("Name", "kept");
        Host host(Unpaced(), {.ScreenWidth = 720}, std::move(store));
        host.Device().SetModelName("Tablet");
        host.Scene().CreateObject("Reader").AddComponent<ServiceReader>(seen);
        host.Start();
        host.Step(2);
    }
    EXPECT_THAT(seen, ElementsAre("kept", "720", "Tablet"));
}

TEST(Host, TheServicesCannotBeSwappedOnceTheSceneRuns) {
    auto other = PreferenceStore::OpenInMemory();
    Host host(Unpaced(), {});
    host.Start();
    EXPECT_THROW(host.Scene().SetServices({.Preferences = other.get()}), Platform::GameError);
    // A refused change leaves nothing behind: the host was given no store and still has none, and
    // the scene's screen is still the host's own.
    EXPECT_FALSE(host.Scene().HasPreferences());
    EXPECT_EQ(&host.Scene().Screen(), &host.Screen());
}

TEST(Host, NeedsABackend) {
    EXPECT_THROW(Host(nullptr, {}), Platform::GameError);
}

TEST(Host, TheLastFrameComesFromABackendThatKeepsItsFrames) {
    Host headless(Unpaced(), {.ScreenWidth = 90, .ScreenHeight = 160});
    headless.Start();
    headless.Step();
    const Platform::Texture2D frame = headless.LastFrame();
    EXPECT_EQ(frame.Width(), 90);
    EXPECT_EQ(frame.Height(), 160);

    std::vector<std::string> journal;
    Host bare(std::make_unique<CoreTests::JournalBackend>(journal), {});
    bare.Start();
    bare.Step();
    EXPECT_THROW(bare.LastFrame(), Platform::GameError) << "a backend that keeps no frames";
}

TEST(Host, PauseResumeAndQuitNowArriveBeforeTheCallReturns) {
    std::vector<std::string> journal;
    auto store = PreferenceStore::OpenInMemory();
    // The host only borrows this store, so the store is declared first and destroyed last.
    Host host(Unpaced(), {.Preferences = store.get()});
    host.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
    host.Scene().CreateObject("Saver").AddComponent<Saver>();
    host.Start();
    host.Step(2);
    journal.clear();

    // A phone stops the app right after telling it: the save must be done when PauseNow returns.
    host.PauseNow();
    EXPECT_THAT(journal, ElementsAre("Board.Pause"));
    EXPECT_EQ(store->GetInt("Saves"), 1);
    EXPECT_FALSE(store->HasUnflushedChanges());
    EXPECT_TRUE(host.Paused());
    EXPECT_EQ(host.Step(3), 0);

    host.ResumeNow();
    EXPECT_THAT(journal, ElementsAre("Board.Pause", "Board.Resume"));
    EXPECT_EQ(host.Step(1), 1);

    host.QuitNow();
    host.QuitNow(); // no news
    EXPECT_THAT(journal, ElementsAre("Board.Pause", "Board.Resume", "Board.Update", "Board.Quit"));
    EXPECT_EQ(store->GetInt("Saves"), 2);
    EXPECT_TRUE(host.HasQuit());
    EXPECT_EQ(host.Result(), Host::Ending::Saved);
    EXPECT_EQ(host.Step(1), 0);
}

// Components made before the start have heard nothing yet, not even Create, so a quit at this
// point has no one to tell and the journal stays empty.
TEST(Host, BeforeTheStartAPauseIsNoNewsAndAQuitEndsWithoutOnQuit) {
    std::vector<std::string> journal;
    Host host(Unpaced(), {});
    host.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
    host.PauseNow();
    EXPECT_FALSE(host.Paused());
    host.QuitNow();
    EXPECT_TRUE(host.HasQuit());
    EXPECT_EQ(host.Step(3), 0);
    EXPECT_THAT(journal, IsEmpty());
}

TEST(Host, RunPlaysTheFramesAskedForThenQuitsAndSaves) {
    std::vector<std::string> journal;
    auto store = PreferenceStore::OpenInMemory();
    Host host(Unpaced(), {.Preferences = store.get()});
    host.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
    host.Scene().CreateObject("Saver").AddComponent<Saver>();

    // Run starts the host by itself, which is why Create, Enable, Resume and Start appear without
    // a call to Start.
    EXPECT_EQ(host.Run(4), Host::Ending::Saved);
    EXPECT_THAT(journal,
                ElementsAre("Board.Create", "Board.Enable", "Board.Resume", "Board.Start", "Board.Update",
                            "Board.Update", "Board.Update", "Board.Update", "Board.Quit"));
    EXPECT_EQ(host.Scene().Time().FrameCount(), 4);
    EXPECT_EQ(store->GetInt("Saves"), 1);
}

TEST(Host, ThePacedLoopWaitsForTheTargetFrameRateAndAnUnpacedOneNever) {
    for (const auto pacing : {Platform::HeadlessBackend::Pacing::TargetFrameRate,
                              Platform::HeadlessBackend::Pacing::AsFastAsPossible}) {
        SteppedClock clock;
        const auto start = clock.Now;
        Host host(std::make_unique<Platform::HeadlessBackend>(1.0 / 30.0, pacing), {.Clock = clock.Clock()});
        // The target rate wins over the backend's 1/30 s frames: 25 frames a second make deadlines
        // 1000 / 25 = 40 ms apart, at 40, 80, 120, 160 and 200 ms.
        host.Scene().Time().SetTargetFrameRate(25);
        host.Run(5);
        if (pacing == Platform::HeadlessBackend::Pacing::AsFastAsPossible) {
            EXPECT_THAT(clock.Sleeps, IsEmpty());
            continue;
        }
        ASSERT_EQ(clock.Sleeps.size(), 5u);
        for (std::size_t i = 0; i < clock.Sleeps.size(); ++i) {
            EXPECT_EQ(clock.Sleeps[i] - start, 40ms * static_cast<int>(i + 1)) << i;
        }
    }
}

TEST(Host, APacedFrameThatRanLateStartsTheBeatAgain) {
    SteppedClock clock;
    const auto start = clock.Now;
    std::vector<std::string> journal;
    Host host(
        std::make_unique<Platform::HeadlessBackend>(0.1, Platform::HeadlessBackend::Pacing::TargetFrameRate),
        {.Clock = clock.Clock()});
    auto& probe = host.Scene().CreateObject("Slow").AddComponent<MomentProbe>(journal);
    // The third frame takes a whole second of real time.
    probe.After("Update", [&](MomentProbe&) {
        // FrameCount counts finished frames, so it is 2 during the third one. The clock then jumps
        // from 200 ms to 1200 ms, past the deadline of 300 ms.
        if (host.Scene().Time().FrameCount() == 2) {
            clock.Now += 1s;
        }
    });
    host.Run(5);
    // 100 ms, 200 ms; the late frame ends at 1.2 s and does not wait; then 1.3 s, 1.4 s.
    ASSERT_EQ(clock.Sleeps.size(), 4u);
    EXPECT_EQ(clock.Sleeps[0] - start, 100ms);
    EXPECT_EQ(clock.Sleeps[1] - start, 200ms);
    EXPECT_EQ(clock.Sleeps[2] - start, 1300ms);
    EXPECT_EQ(clock.Sleeps[3] - start, 1400ms);
}

// Gives each test a store in a real folder, with one value already flushed, so there is a file to
// lock or remove. The host is made in the test body and so is destroyed before the store and the
// clock it borrows.
struct QuitSaveTest : ::testing::Test {
    QuitSaveTest() : store(PreferenceStore::Open(folder.Path(), 0ms)) {
        store->SetString("Board", "before");
        EXPECT_TRUE(store->Flush());
    }

    // A host whose game saves at quit, with the given tries and the stepped clock.
    std::unique_ptr<Host> MakeHost(int retries) {
        // The host tries once without waiting; SaveRetries is how many further tries may follow,
        // with a wait of 250 ms before each, on the stepped clock.
        auto host = std::make_unique<Host>(Unpaced(), HostOptions{.Preferences = store.get(),
                                                                  .SaveRetries = retries,
                                                                  .SaveRetryWait = 250ms,
                                                                  .Clock = clock.Clock()});
        host->Scene().CreateObject("Saver").AddComponent<Saver>();
        host->Start();
        host->Step(3);
        return host;
    }

    TempFolder folder;
    std::unique_ptr<PreferenceStore> store;
    SteppedClock clock;
    LogCapture log;
};

TEST_F(QuitSaveTest, AStoreHeldByAnotherProgramThroughoutLosesTheSessionAndSaysWhere) {
    const StoreLock lock(store->File());
    auto host = MakeHost(3);
    host->QuitNow();
    EXPECT_EQ(host->Result(), Host::Ending::ProgressLost);
    EXPECT_EQ(host->LostSaveReason(), Locked);
    EXPECT_TRUE(log.Contains(LogLevel::Error, NotSavedMessage(*store, Locked)));
    // Three more tries, a quarter of a second apart.
    EXPECT_EQ(clock.Sleeps.size(), 3u);
    EXPECT_TRUE(store->HasUnflushedChanges());
}

TEST_F(QuitSaveTest, AStoreReleasedDuringTheRetriesSavesTheSession) {
    StoreLock lock(store->File());
    // The lock goes during the first wait, so the try right after it succeeds and one sleep is all
    // there is.
    clock.OnSleep = [&] { lock.Release(); };
    auto host = MakeHost(3);
    host->QuitNow();
    EXPECT_EQ(host->Result(), Host::Ending::Saved);
    EXPECT_EQ(host->LostSaveReason(), "");
    EXPECT_EQ(clock.Sleeps.size(), 1u);
    EXPECT_FALSE(log.Contains(LogLevel::Error, NotSavedMessage(*store, Locked)));
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Saves"), 1);
}

TEST_F(QuitSaveTest, AQueuedQuitIsSettledByTheFrameThatDeliversIt) {
    const StoreLock lock(store->File());
    auto host = MakeHost(0);
    // Push queues the event, and the next frame delivers it. The cast holds because MakeHost
    // builds its hosts on a headless backend.
    static_cast<Platform::HeadlessBackend&>(host->Backend()).Push({Platform::PlatformEvent::Kind::Quit});
    EXPECT_EQ(host->Step(1), 0);
    EXPECT_EQ(host->Result(), Host::Ending::ProgressLost);
    EXPECT_THAT(clock.Sleeps, IsEmpty());
    EXPECT_EQ(log.CountText(NotSavedMessage(*store, Locked)), 1u);
}

TEST_F(QuitSaveTest, ARemovedStoreFileIsWrittenAnewAtQuitWithEveryValue) {
    auto host = MakeHost(2);
    std::filesystem::remove(store->File());
    host->QuitNow();
    EXPECT_EQ(host->Result(), Host::Ending::Saved);
    // The game's own flush finds the file gone; the host's first try makes it anew at once.
    EXPECT_EQ(host->Scene().FindObjectOfType<Saver>()->FailedSaves, 1);
    EXPECT_THAT(clock.Sleeps, IsEmpty());
    const auto reopened = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetString("Board"), "before") << "what the removed file held is written again";
    EXPECT_EQ(reopened->GetInt("Saves"), 1);
}

TEST_F(QuitSaveTest, AVanishedDataFolderLosesTheSession) {
    auto host = MakeHost(2);
    std::filesystem::remove_all(folder.Path());
    host->QuitNow();
    EXPECT_EQ(host->Result(), Host::Ending::ProgressLost);
    const std::string reason = "its folder " + folder.Path().string() + " is gone";
    EXPECT_EQ(host->LostSaveReason(), reason);
    EXPECT_TRUE(log.Contains(LogLevel::Error, NotSavedMessage(*store, reason)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The preference store " + store->File().string() +
                                                  " is no longer on disk, so saving again is not tried"));
    // The two allowed retries are not used: with the folder gone, waiting would not help as it
    // does with a lock.
    EXPECT_THAT(clock.Sleeps, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path())) << "a folder the player removed is not made again";
}

// A pause may be the app's last moment: a save that fails in it is tried again before the pause
// returns, as the quit's is, whether a platform callback or a frame's events deliver it.
struct PauseSaveCase {
    const char* Name;
    // Whether another connection holds the file from before the game starts.
    bool Locked;
    // Waits after which the other program lets go; -1: never.
    int ReleasedAfterWaits;
    // True: the pause comes as a queued event in a frame; false: through PauseNow.
    bool FromAFrame;
    std::size_t Waits;
    bool Saved;
};

class PauseSaveTest : public QuitSaveTest, public ::testing::WithParamInterface<PauseSaveCase> {};

TEST_P(PauseSaveTest, AFailedSaveIsTriedAgainBeforeThePauseReturns) {
    const PauseSaveCase& c = GetParam();
    std::optional<StoreLock> lock;
    if (c.Locked) {
        lock.emplace(store->File());
    }
    clock.OnSleep = [&] {
        // Sleeps already includes the current wait, so a value of 1 releases the lock during the
        // first. Cast to an unsigned type, -1 becomes the largest value, which the count does not
        // reach.
        if (lock && clock.Sleeps.size() == static_cast<std::size_t>(c.ReleasedAfterWaits)) {
            lock->Release();
        }
    };
    auto host = MakeHost(3);
    const Saver& saver = *host->Scene().FindObjectOfType<Saver>();
    if (c.FromAFrame) {
        static_cast<Platform::HeadlessBackend&>(host->Backend()).Push({Platform::PlatformEvent::Kind::Pause});
        EXPECT_EQ(host->Step(1), 0);
    } else {
        host->PauseNow();
    }

    ASSERT_TRUE(host->Paused());
    // The component flushes once per pause; later tries belong to the host and leave this count at
    // 1 even when they succeed.
    EXPECT_EQ(saver.FailedSaves, c.Locked ? 1 : 0);
    EXPECT_EQ(clock.Sleeps.size(), c.Waits);
    EXPECT_EQ(store->HasUnflushedChanges(), !c.Saved);
    EXPECT_EQ(
        log.Contains(LogLevel::Error, std::string("The progress could not be saved at pause: ") + Locked),
        !c.Saved);
    // A pause that changes nothing tries nothing again.
    host->PauseNow();
    EXPECT_EQ(clock.Sleeps.size(), c.Waits);
    // The lock must go before the next line reads the file. A value that was not written reads as
    // 0.
    lock.reset();
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Saves"), c.Saved ? 1 : 0);

    // What the pause could not write is still held, and the quit writes it.
    host->ResumeNow();
    host->QuitNow();
    EXPECT_EQ(host->Result(), Host::Ending::Saved);
    // The quit is the second save and writes 2 whether or not the 1 of the pause reached the disk.
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Saves"), 2);
}

// The order is name, locked, released after, from a frame, waits, saved. ReleasedAfterOneWait
// reads: locked, let go in the first wait, paused directly, one sleep, saved.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseSaveTest,
    ::testing::Values(PauseSaveCase{"SavedAtOnce", false, 0, false, 0, true},
                      PauseSaveCase{"ReleasedAfterOneWait", true, 1, false, 1, true},
                      PauseSaveCase{"ReleasedAfterOneWaitInAFrame", true, 1, true, 1, true},
                      PauseSaveCase{"HeldThroughout", true, -1, false, 3, false},
                      PauseSaveCase{"HeldThroughoutInAFrame", true, -1, true, 3, false}),
    [](const ::testing::TestParamInfo<PauseSaveCase>& info) { return std::string(info.param.Name); });

// A phone may go to the background, come back and leave again before a frame runs: the second
// pause's failed save is tried again as the first one's was.
TEST_F(QuitSaveTest, ASecondPauseWithoutAFrameBetweenIsTriedAgainToo) {
    const StoreLock lock(store->File());
    auto host = MakeHost(2);
    host->PauseNow();
    ASSERT_EQ(clock.Sleeps.size(), 2u);
    host->ResumeNow();
    host->PauseNow();
    EXPECT_EQ(clock.Sleeps.size(), 4u);
    EXPECT_EQ(log.CountText(std::string("The progress could not be saved at pause: ") + Locked), 2u);
}

// Raises the signal from inside a frame, as the system would deliver it to a running game.
class Raiser : public Platform::ComponentOf<Raiser> {
public:
    explicit Raiser(int signal) : _signal(signal) {}

protected:
    void OnUpdate() override {
        if (Scene().Time().FrameCount() == 5) {
            std::raise(_signal);
        }
    }

private:
    int _signal;
};

TEST(QuitSignals, HangUpTerminateAndInterruptQuitTheGameAsItQuitsItself) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        // Lives for one round, so its handlers are in place before the signal is raised and gone
        // before the next round sets up its own.
        const Platform::QuitSignals quitSignals;
        std::vector<std::string> journal;
        auto store = PreferenceStore::OpenInMemory();
        Host host(Unpaced(), {.Preferences = store.get()});
        host.Scene().CreateObject("Board").AddComponent<MomentProbe>(journal);
        host.Scene().CreateObject("Saver").AddComponent<Saver>();
        host.Scene().CreateObject("Raiser").AddComponent<Raiser>(signal);

        EXPECT_EQ(host.Run(), Host::Ending::Saved) << signal;
        // The signal comes in the sixth frame, which is still played to its end; the quit follows
        // after it.
        EXPECT_EQ(host.Scene().Time().FrameCount(), 6) << signal;
        EXPECT_THAT(journal, Contains("Board.Quit")) << signal;
        EXPECT_EQ(store->GetInt("Saves"), 1) << signal;
        EXPECT_FALSE(store->HasUnflushedChanges()) << signal;
    }
}

// By default SIGPIPE ends the process. Raised in the sixth frame, it leaves the remaining frames
// of the 20 to play.
TEST(QuitSignals, ABrokenPipeIsIgnoredAndTheGamePlaysOn) {
    const Platform::QuitSignals quitSignals;
    Host host(Unpaced(), {});
    host.Scene().CreateObject("Raiser").AddComponent<Raiser>(SIGPIPE);
    host.Run(20);
    EXPECT_EQ(host.Scene().Time().FrameCount(), 20);
}

TEST(QuitSignals, ThePreviousHandlersComeBack) {
    struct sigaction before {};
    // With a null new action, sigaction reports the current handler and changes nothing.
    sigaction(SIGHUP, nullptr, &before);
    {
        const Platform::QuitSignals quitSignals;
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        std::raise(SIGHUP);
        // raise returns after the handler has run, so the request is there at once. Taking it also
        // clears it, hence the 0 on the second call.
        EXPECT_EQ(Platform::QuitSignals::TakeRequest(), SIGHUP);
        EXPECT_EQ(Platform::QuitSignals::TakeRequest(), 0);
    }
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
} // namespace CoreTests
