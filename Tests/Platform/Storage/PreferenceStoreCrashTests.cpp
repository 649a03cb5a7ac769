#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A process killed at any moment leaves the store holding exactly the set of one completed flush:
// in a store that goes on from earlier runs, and in a new one while it is made or in its first flush.

namespace Platform {
namespace {

constexpr int Kills = 300;
constexpr int SlotKeys = 12;
// The number of the flush that wrote the set. It sorts after every other key, so that a flush cut
// short would show new values beside the previous number, also before the first number is written.
constexpr const char* Generation = "~generation";

// The whole store as flush number `n` leaves it: keys come and go, values change kind and length,
// and one large value spans several pages, so a half-written set would show. Before the first flush
// the store is empty.
std::vector<PreferenceEntry> SetOfFlush(int n) {
    std::vector<PreferenceEntry> entries;
    if (n == 0) {
        return entries;
    }
    entries.push_back({Generation, n});
    entries.push_back(
        {"PlayerData_01", std::string(2000 + (n * 1237) % 7000, static_cast<char>('a' + n % 26))});
    for (int slot = 0; slot < SlotKeys; ++slot) {
        if ((n + slot) % 3 == 0) {
            continue;
        }
        const std::string key = "slot " + std::to_string(slot < 10 ? 0 : 1) + std::to_string(slot % 10);
        if ((n + slot) % 2 == 0) {
            entries.push_back({key, n * 100 + slot});
        } else {
            entries.push_back({key, std::string(static_cast<std::size_t>(1 + (n * 7 + slot) % 300), 'v') +
                                        std::to_string(n)});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    return entries;
}

void MakeStoreHold(PreferenceStore& store, const std::vector<PreferenceEntry>& target) {
    for (const PreferenceEntry& entry : store.Entries()) {
        const bool kept =
            std::any_of(target.begin(), target.end(), [&](const auto& e) { return e.Key == entry.Key; });
        if (!kept) {
            store.Delete(entry.Key);
        }
    }
    for (const PreferenceEntry& entry : target) {
        if (const int* number = std::get_if<int>(&entry.Value)) {
            store.SetInt(entry.Key, *number);
        } else {
            store.SetString(entry.Key, std::get<std::string>(entry.Value));
        }
    }
}

void Report(int channel, int message) {
    if (write(channel, &message, sizeof message) != sizeof message) {
        _exit(4);
    }
}

// The child: goes on from the flush that survived, writes and flushes the next sets without end and
// reports through the pipe -n as flush n begins and n once it is done. No gtest and no log sinks
// here; it never returns.
[[noreturn]] void FlushForever(const std::filesystem::path& dataDir, int channel) {
    try {
        auto store = PreferenceStore::Open(dataDir);
        for (int n = store->GetInt(Generation) + 1;; ++n) {
            MakeStoreHold(*store, SetOfFlush(n));
            Report(channel, -n);
            if (!store->Flush()) {
                _exit(3);
            }
            Report(channel, n);
        }
    } catch (...) {
        _exit(5);
    }
}

// Busy work of a given length: no sleeping, the child runs on meanwhile.
std::uint32_t Spin(std::uint32_t rounds) {
    volatile std::uint32_t sink = 0;
    for (std::uint32_t i = 0; i < rounds; ++i) {
        sink = i;
    }
    return sink;
}

using Clock = std::chrono::steady_clock;

// How many rounds of Spin take as long as making a new store, and as long as its first flush, on this
// machine now: measured on a few children that are let run that far.
struct Durations {
    std::uint32_t Opening = 0;
    std::uint32_t FirstFlush = 0;
};

double SpinRoundsPerSecond() {
    constexpr std::uint32_t Rounds = 4000000;
    const Clock::time_point start = Clock::now();
    (void)Spin(Rounds);
    return Rounds / std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the child's reports until `done(message)` holds or the pipe ends; the last completed flush.
template <typename Done>
int ReadReports(int channel, int last, Done done) {
    int message = 0;
    while (read(channel, &message, sizeof message) == sizeof message) {
        if (message > 0) {
            last = message;
        }
        if (done(message)) {
            break;
        }
    }
    return last;
}

int ReadOne(int channel) {
    int message = 0;
    return read(channel, &message, sizeof message) == sizeof message ? message : 0;
}

Durations MeasureNewStores() {
    const double roundsPerSecond = SpinRoundsPerSecond();
    const auto asRounds = [&](Clock::duration d) {
        return static_cast<std::uint32_t>(std::chrono::duration<double>(d).count() * roundsPerSecond) + 1;
    };
    Durations longest;
    for (int pilot = 0; pilot < 3; ++pilot) {
        const TempFolder fresh;
        int channel[2];
        if (pipe(channel) != 0) {
            ADD_FAILURE() << "no pipe";
            return longest;
        }
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "no fork";
            return longest;
        }
        if (child == 0) {
            close(channel[0]);
            FlushForever(fresh.Path(), channel[1]);
        }
        close(channel[1]);
        EXPECT_EQ(ReadOne(channel[0]), -1);
        const Clock::time_point opened = Clock::now();
        EXPECT_EQ(ReadOne(channel[0]), 1);
        const Clock::time_point flushed = Clock::now();
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(channel[0]);
        longest.Opening = std::max(longest.Opening, asRounds(opened - start));
        longest.FirstFlush = std::max(longest.FirstFlush, asRounds(flushed - opened));
    }
    return longest;
}

// Where and when a child is killed.
enum class Round {
    // In the folder of the earlier rounds, 0 to 3 flushes after the one that survived.
    GoingOn,
    // In a new folder, while the store is being made.
    OpeningANewStore,
    // In a new folder, in or just after the very first flush.
    FirstFlush,
};

struct Outcome {
    int Reported = 0;
    int Survived = 0;
    bool Torn = false;
    bool MovedAside = false;
    // The store file was there when the child died.
    bool HadFile = false;
    std::size_t Errors = 0;
};

Outcome KillOnce(const std::filesystem::path& dataDir, Round round, int before, const Durations& durations,
                 std::mt19937& random) {
    Outcome outcome;
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return outcome;
    }
    if (child == 0) {
        close(channel[0]);
        FlushForever(dataDir, channel[1]);
    }
    close(channel[1]);

    int reported = before;
    switch (round) {
    case Round::GoingOn: {
        const int flushes = static_cast<int>(random() % 4);
        int completed = 0;
        if (flushes > 0) {
            reported =
                ReadReports(channel[0], reported, [&](int m) { return m > 0 && ++completed == flushes; });
        }
        (void)Spin(random() % 400000);
        break;
    }
    case Round::OpeningANewStore:
        (void)Spin(random() % durations.Opening);
        break;
    case Round::FirstFlush:
        // Up to its length as measured, which includes the report's way through the pipe: mostly in
        // the flush, sometimes just after its commit.
        reported = ReadReports(channel[0], reported, [](int m) { return m == -1; });
        (void)Spin(random() % durations.FirstFlush);
        break;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
    outcome.Reported = ReadReports(channel[0], reported, [](int) { return false; });
    close(channel[0]);

    outcome.HadFile = std::filesystem::exists(dataDir / PreferenceStore::FileName);
    LogCapture log;
    auto store = PreferenceStore::Open(dataDir);
    outcome.Survived = store->GetInt(Generation);
    outcome.Torn = store->Entries() != SetOfFlush(outcome.Survived);
    outcome.Errors = log.Count(LogLevel::Error);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        outcome.MovedAside =
            outcome.MovedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return outcome;
}

TEST(PreferenceStoreCrash, AProcessKilledAtAnyMomentLeavesTheSetOfOneCompletedFlush) {
    const TempFolder folder;
    const Durations durations = MeasureNewStores();
    std::mt19937 random(20261223);
    int lost = 0;
    int torn = 0;
    int diedInsideAFlush = 0;
    int last = 0;
    int newStores = 0;
    int newStoresWithTheFirstFlush = 0;
    int newStoresWithAFile = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const Round round = kill % 2 == 0   ? Round::GoingOn
                            : kill % 4 == 1 ? Round::FirstFlush
                                            : Round::OpeningANewStore;
        SCOPED_TRACE("kill " + std::to_string(kill));
        const TempFolder fresh;
        const bool goingOn = round == Round::GoingOn;
        const Outcome outcome =
            KillOnce(goingOn ? folder.Path() : fresh.Path(), round, goingOn ? last : 0, durations, random);
        // The last reported flush, or the next one when the kill came after its commit but before
        // the report.
        EXPECT_LE(outcome.Survived, outcome.Reported + 1);
        lost += outcome.Survived < outcome.Reported ? 1 : 0;
        diedInsideAFlush += outcome.Survived == outcome.Reported + 1 ? 1 : 0;
        torn += outcome.Torn ? 1 : 0;
        // A store that was being made when the process died is no damaged store.
        EXPECT_FALSE(outcome.MovedAside);
        EXPECT_EQ(outcome.Errors, 0u);
        if (goingOn) {
            last = outcome.Survived;
        } else {
            ++newStores;
            newStoresWithTheFirstFlush += outcome.Survived > 0 ? 1 : 0;
            newStoresWithAFile += outcome.HadFile ? 1 : 0;
        }
    }
    std::cout << "[ figures  ] " << Kills << " kills, " << lost << " lost and " << torn
              << " torn sets; in the folder that goes on " << last << " flushes in all; "
              << newStoresWithTheFirstFlush << " of " << newStores
              << " new stores kept their first flush and " << newStoresWithAFile << " had their file; "
              << diedInsideAFlush << " kills between a commit and its report\n";
    RecordProperty("kills", Kills);
    RecordProperty("lost", lost);
    RecordProperty("torn", torn);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(last, Kills / 4) << "the children were killed before they flushed anything";
}

} // namespace
} // namespace Platform
