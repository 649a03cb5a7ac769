#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/MemoryPreferencePersistence.h"
#include "Platform/Storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

// The store over a persistence it does not know: what it loads, what each flush hands over, and
// what a write that fails leaves behind.

namespace Platform {
namespace {

std::vector<PreferenceEntry> AsEntries(const PreferenceMap& values) {
    std::vector<PreferenceEntry> entries;
    for (const auto& [key, value] : values) {
        entries.push_back({key, value});
    }
    return entries;
}

// A store over a persistence in memory that the test still reaches, to see what was written and to
// make writes fail.
class StoreOverMemory : public ::testing::Test {
protected:
    void Open(PreferenceMap saved = {}) {
        auto persistence = std::make_unique<MemoryPreferencePersistence>(std::move(saved));
        _persistence = persistence.get();
        _store = PreferenceStore::OpenWith(std::move(persistence));
    }

    MemoryPreferencePersistence* _persistence = nullptr;
    std::unique_ptr<PreferenceStore> _store;
};

TEST_F(StoreOverMemory, TheStoreOpensWithWhatThePersistenceHolds) {
    Open({{"NumTimesPlayed", 4}, {"PlayerData_01", std::string("{}")}});
    EXPECT_EQ(_store->GetInt("NumTimesPlayed"), 4);
    EXPECT_EQ(_store->GetString("PlayerData_01"), "{}");
    EXPECT_FALSE(_store->HasUnflushedChanges());
    EXPECT_TRUE(_store->File().empty());
}

TEST_F(StoreOverMemory, AFailedWriteKeepsTheChangesHeldAndReadableAndTheNextFlushWritesThemAll) {
    Open({{"record", std::string("old")}, {"gone later", 1}});
    _store->SetString("record", "new");
    _store->Delete("gone later");
    _persistence->FailWrites("the disk is full");

    LogCapture log;
    EXPECT_FALSE(_store->Flush());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Text,
              "Could not save 2 preference changes to the store in memory: the disk is "
              "full; the store in memory still holds the previous save, and the changes "
              "are held in memory only, not saved");
    EXPECT_TRUE(_store->HasUnflushedChanges());
    EXPECT_EQ(_store->GetString("record"), "new");
    EXPECT_FALSE(_store->Has("gone later"));
    const std::vector<PreferenceEntry> before = {{"gone later", 1}, {"record", "old"}};
    EXPECT_EQ(AsEntries(_persistence->Saved()), before);

    // A change made after the failure goes with the held ones.
    _store->SetInt("extra", 3);
    _persistence->FailWrites(std::nullopt);
    EXPECT_TRUE(_store->Flush());
    EXPECT_FALSE(_store->HasUnflushedChanges());
    const std::vector<PreferenceEntry> after = {{"extra", 3}, {"record", "new"}};
    EXPECT_EQ(AsEntries(_persistence->Saved()), after);
    EXPECT_EQ(_store->Entries(), after);
}

// Random writes, deletes and flushes, some of which fail: after each flush the persistence holds
// exactly what reads see (it succeeded) or exactly what the last good flush left (it failed).
TEST_F(StoreOverMemory, EveryFlushLeavesThePersistenceHoldingTheStoreOrTheLastGoodFlush) {
    Open({{"k1", 1}, {"k2", std::string("two")}});
    std::mt19937 random(7);
    std::vector<PreferenceEntry> lastGood = _store->Entries();
    LogCapture log;
    for (int step = 0; step < 2000; ++step) {
        const std::string key = "k" + std::to_string(random() % 8);
        switch (random() % 5) {
        case 0:
            _store->Delete(key);
            break;
        case 1:
            _store->SetInt(key, static_cast<int>(random() % 100));
            break;
        case 2:
            _store->SetString(key, std::string(random() % 4, 'x'));
            break;
        default: {
            const bool fails = random() % 3 == 0;
            _persistence->FailWrites(fails ? std::optional<std::string>("refused") : std::nullopt);
            const bool hadChanges = _store->HasUnflushedChanges();
            ASSERT_EQ(_store->Flush(), !fails || !hadChanges) << "step " << step;
            if (!fails) {
                lastGood = _store->Entries();
            }
            ASSERT_EQ(AsEntries(_persistence->Saved()), lastGood) << "step " << step;
            ASSERT_EQ(_store->HasUnflushedChanges(), fails && hadChanges) << "step " << step;
        }
        }
    }
}

} // namespace
} // namespace Platform
