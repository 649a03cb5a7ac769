#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A process killed at any moment leaves the store holding exactly the set of one completed flush.

namespace Platform {
namespace {

constexpr int Kills = 300;
constexpr int SlotKeys = 12;

// The whole store as flush number `n` leaves it: keys come and go, values change kind and length,
// and one large value spans several pages, so a half-written set would show.
std::vector<PreferenceEntry> SetOfFlush(int n) {
    std::vector<PreferenceEntry> entries;
    entries.push_back({"Generation", n});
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

// The child: goes on from the flush that survived, writes and flushes the next sets without end and
// reports each completed flush through the pipe. No gtest and no log sinks here; it never returns.
[[noreturn]] void FlushForever(const std::filesystem::path& dataDir, int report) {
    try {
        auto store = PreferenceStore::Open(dataDir);
        for (int n = store->GetInt("Generation") + 1;; ++n) {
            MakeStoreHold(*store, SetOfFlush(n));
            if (!store->Flush()) {
                _exit(3);
            }
            if (write(report, &n, sizeof n) != sizeof n) {
                _exit(4);
            }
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

// The last flush number the child reported before it died.
int LastReported(int report, int last) {
    int n = 0;
    while (read(report, &n, sizeof n) == sizeof n) {
        last = n;
    }
    return last;
}

TEST(PreferenceStoreCrash, AProcessKilledAtAnyMomentLeavesTheSetOfOneCompletedFlush) {
    const TempFolder folder;
    std::mt19937 random(20261223);
    int lost = 0;
    int torn = 0;
    int diedInsideAFlush = 0;
    int last = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            FlushForever(folder.Path(), channel[1]);
        }
        close(channel[1]);

        // Let the child finish 0 to 3 flushes (0: it dies while opening or in its first flush),
        // then kill it a random while later, wherever it is by then.
        const int flushes = static_cast<int>(random() % 4);
        int seen = last;
        for (int i = 0; i < flushes && read(channel[0], &seen, sizeof seen) == sizeof seen; ++i) {
        }
        (void)Spin(random() % 400000);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
        const int reported = LastReported(channel[0], seen);
        close(channel[0]);

        auto store = PreferenceStore::Open(folder.Path());
        const int survived = store->GetInt("Generation");
        // The last reported flush, or the next one when the kill came after its commit but before
        // the report.
        if (survived < reported) {
            ++lost;
        }
        if (survived == reported + 1) {
            ++diedInsideAFlush;
        }
        EXPECT_LE(survived, reported + 1);
        if (store->Entries() != SetOfFlush(survived) && survived > 0) {
            ++torn;
        }
        last = survived;
    }
    std::cout << "[ figures  ] " << Kills << " kills, " << lost << " lost and " << torn
              << " torn sets; after the last flush, " << last << " flushes in all, " << diedInsideAFlush
              << " kills between a commit and its report\n";
    RecordProperty("kills", Kills);
    RecordProperty("lost", lost);
    RecordProperty("torn", torn);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(last, Kills / 2) << "the children were killed before they flushed anything";
}

} // namespace
} // namespace Platform
