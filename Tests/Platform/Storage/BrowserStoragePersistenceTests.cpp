/*
 * Checks how preferences survive in a browser's key-value storage, using a fake that lives in
 * memory and outlasts the stores opened on it. A reload is played by opening a second store on the
 * same fake, so whatever it reads must have gone through the stored text. The tests follow a set
 * from Flush through a single SetItem and back through Decode, then turn to failures: a full
 * storage, text that cannot be encoded, and stored values that are damaged. A damaged value is
 * moved to another key before the game starts afresh, and if that move fails the original must
 * stay.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/BrowserStoragePersistence.h"
#include "Platform/Storage/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The preferences kept as one value of the browser's storage, over a storage in memory that behaves
// as localStorage does: a setItem beyond the quota throws and keeps the old value.

namespace Platform {
namespace {

using ::testing::HasSubstr;

// Failure is reported as a returned message, with nullopt meaning success, so the code under test
// has no exception to catch from SetItem.
class FakeBrowserStorage final : public BrowserStorage {
public:
    std::optional<std::string> GetItem(std::string_view key) const override {
        const auto found = Items.find(std::string(key));
        return found == Items.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::string> SetItem(std::string_view key, std::string_view value) override {
        ++SetCalls;
        // Counts the new pair plus all the other pairs. The old value under the same key is left
        // out because it would be replaced, so rewriting a key needs room just for its new text.
        std::size_t used = key.size() + value.size();
        for (const auto& [other, text] : Items) {
            used += other == key ? 0 : other.size() + text.size();
        }
        // Returns before Items is touched, which is what keeps the old value after a refused
        // write.
        if (used > Quota) {
            return std::string("QuotaExceededError: the quota has been exceeded");
        }
        Items[std::string(key)] = std::string(value);
        return std::nullopt;
    }
    void RemoveItem(std::string_view key) override { Items.erase(std::string(key)); }

    std::map<std::string, std::string> Items;
    std::size_t Quota = 5'000'000;
    int SetCalls = 0;
};

// Every error line, for matching parts of them.
std::string Errors(const LogCapture& log) {
    std::string text;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.Level == LogLevel::Error) {
            text += entry.Text + "\n";
        }
    }
    return text;
}

constexpr const char* Key = "grove.prefs";
// A fixed stamp makes the name of the key for damaged values predictable, so the tests can look it
// up.
constexpr const char* Stamp = "20261223T140000";

// Makes a new persistence over the caller's storage, with nothing carried over from an earlier
// store. The storage is shared by reference and must outlive the store.
std::unique_ptr<PreferenceStore> OpenStore(FakeBrowserStorage& storage) {
    return PreferenceStore::OpenWith(std::make_unique<BrowserStoragePersistence>(storage, Key, Stamp));
}

TEST(BrowserStoragePersistence, AFlushedSetReadsBackWithItsKindsAfterAReload) {
    FakeBrowserStorage storage;
    {
        auto store = OpenStore(storage);
        store->SetString("PlayerData_01", R"({"TotalGold":5000,"Name":"Çağ ß ł"})");
        store->SetInt("NumTimesPlayed", -3);
        store->SetString("Looks like a number", "42");
        // Flushed once before it is deleted, so the deletion has to remove a value that is already
        // stored, not merely cancel a pending one.
        store->SetInt("Gone", 1);
        ASSERT_TRUE(store->Flush());
        store->Delete("Gone");
        ASSERT_TRUE(store->Flush());
    }
    // One key holds the whole set.
    ASSERT_EQ(storage.Items.size(), 1u);
    auto reloaded = OpenStore(storage);
    EXPECT_EQ(reloaded->GetString("PlayerData_01"), R"({"TotalGold":5000,"Name":"Çağ ß ł"})");
    EXPECT_EQ(reloaded->GetInt("NumTimesPlayed"), -3);
    EXPECT_EQ(reloaded->GetString("Looks like a number"), "42");
    // Asking for an int where text is stored gives the fallback 7, not a converted 42.
    EXPECT_EQ(reloaded->GetInt("Looks like a number", 7), 7);
    EXPECT_FALSE(reloaded->Has("Gone"));
}

TEST(BrowserStoragePersistence, EachFlushWritesTheWholeSetInOneSetItem) {
    FakeBrowserStorage storage;
    auto store = OpenStore(storage);
    store->SetInt("A", 1);
    store->SetInt("B", 2);
    ASSERT_TRUE(store->Flush());
    store->SetInt("C", 3);
    ASSERT_TRUE(store->Flush());
    // Two flushes make two writes, although three values were set. The second carries A and B
    // again beside the new C, since the stored text is replaced as a whole.
    EXPECT_EQ(storage.SetCalls, 2);
    const auto decoded = BrowserStoragePersistence::Decode(storage.Items.at(Key));
    ASSERT_TRUE(decoded.Values) << decoded.Damage;
    EXPECT_EQ(*decoded.Values, (PreferenceMap{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST(BrowserStoragePersistence, AFullStorageFailsTheFlushKeepsTheOldSetAndTheChangesPending) {
    FakeBrowserStorage storage;
    auto store = OpenStore(storage);
    store->SetString("Small", "x");
    ASSERT_TRUE(store->Flush());
    const std::string before = storage.Items.at(Key);

    // The key's own 11 characters count too, so the value may grow by 29 at most, and the 200
    // characters of "Big" cannot fit.
    storage.Quota = before.size() + 40;
    store->SetString("Big", std::string(200, 'g'));
    {
        LogCapture log;
        EXPECT_FALSE(store->Flush());
        EXPECT_THAT(Errors(log), HasSubstr("QuotaExceededError"));
    }
    EXPECT_EQ(storage.Items.at(Key), before);
    // The refused value stays readable in memory, though the storage still has the old set.
    EXPECT_EQ(store->GetString("Big"), std::string(200, 'g'));

    // Room again (the player cleared other data): the pending change is written by the next flush.
    storage.Quota = 5'000'000;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(OpenStore(storage)->GetString("Big"), std::string(200, 'g'));
}

TEST(BrowserStoragePersistence, TextThatIsNotUtf8FailsTheWriteRatherThanTheGame) {
    FakeBrowserStorage storage;
    BrowserStoragePersistence persistence(storage, Key, Stamp);
    ASSERT_TRUE(persistence.Load().empty());
    // These bytes never occur in UTF-8, so the set cannot be turned into JSON. The failure must
    // come back as text from Write, with nothing stored.
    const PreferenceValue broken = std::string("\xff\xfe");
    // The change points at the value instead of holding it, so the value has to stay alive until
    // Write returns.
    const PreferenceChange change{"Broken", &broken};
    const std::optional<std::string> failure = persistence.Write({&change, 1});
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, HasSubstr("JSON"));
    EXPECT_FALSE(storage.Items.contains(Key));
}

// Name becomes part of the test's name, so it must be unique and free of spaces. Reason is a piece
// of the expected error line.
struct DamageCase {
    std::string Name;
    std::string Stored;
    std::string Reason;
};

// GoogleTest finds this by its name and uses it to print the parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.Name;
}

class DamagedValue : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedValue, IsPutAsideAndTheGameStartsAfresh) {
    FakeBrowserStorage storage;
    // Put in place before the store is opened, because opening is what loads the value and moves
    // it aside.
    storage.Items[Key] = GetParam().Stored;
    LogCapture log;
    auto store = OpenStore(storage);
    EXPECT_FALSE(store->Has("TotalGold"));
    const std::string aside = std::string(Key) + ".damaged-" + Stamp;
    EXPECT_EQ(storage.Items.at(aside), GetParam().Stored);
    EXPECT_FALSE(storage.Items.contains(Key));
    EXPECT_THAT(Errors(log), HasSubstr(GetParam().Reason));
    EXPECT_THAT(Errors(log), HasSubstr(aside));

    // The fresh set is written under the game's key and the damaged one stays where it was put.
    store->SetInt("TotalGold", 5);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(OpenStore(storage)->GetInt("TotalGold"), 5);
    EXPECT_EQ(storage.Items.at(aside), GetParam().Stored);
}

// The cases go from the outside in: the text as JSON, its outer object, the format number, the
// "Values" object, then single values. 2147483648 and -2147483649 lie one step beyond either end
// of a 32-bit int, so they must be refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedValue,
    ::testing::Values(DamageCase{"CutShort", R"({"Format":1,"Values":{"TotalGold":5)", "not JSON"},
                      DamageCase{"NotAnObject", R"([1,2])", "not a JSON object"},
                      DamageCase{"NewerFormat", R"({"Format":2,"Values":{}})", "format 1"},
                      DamageCase{"NoFormat", R"({"Values":{}})", "format 1"},
                      DamageCase{"ValuesNotAnObject", R"({"Format":1,"Values":"x"})", "no object"},
                      DamageCase{"AFraction", R"({"Format":1,"Values":{"TotalGold":1.5}})",
                                 "TotalGold is neither"},
                      DamageCase{"BeyondAnInt", R"({"Format":1,"Values":{"TotalGold":2147483648}})",
                                 "TotalGold is neither"},
                      DamageCase{"BelowAnInt", R"({"Format":1,"Values":{"TotalGold":-2147483649}})",
                                 "TotalGold is neither"},
                      DamageCase{"ABoolean", R"({"Format":1,"Values":{"Sound":true}})", "Sound is neither"},
                      DamageCase{"Null", R"({"Format":1,"Values":{"Sound":null}})", "Sound is neither"}),
    [](const auto& info) { return info.param.Name; });

TEST(BrowserStoragePersistence, TheLimitsOfAnIntReadBack) {
    const auto decoded =
        BrowserStoragePersistence::Decode(R"({"Format":1,"Values":{"Low":-2147483648,"High":2147483647}})");
    ASSERT_TRUE(decoded.Values) << decoded.Damage;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and its
    // negation would have a wider type.
    EXPECT_EQ(*decoded.Values, (PreferenceMap{{"High", 2147483647}, {"Low", -2147483647 - 1}}));
}

TEST(BrowserStoragePersistence, AnEarlierDamagedValueIsNeverReplaced) {
    FakeBrowserStorage storage;
    const std::string aside = std::string(Key) + ".damaged-" + Stamp;
    storage.Items[aside] = "first";
    storage.Items[aside + "-2"] = "second";
    storage.Items[Key] = "third";
    LogCapture log;
    // Opening alone does the move, so the returned store is dropped at once. With the plain name
    // and "-2" taken, the next free name is "-3".
    OpenStore(storage);
    EXPECT_EQ(storage.Items.at(aside), "first");
    EXPECT_EQ(storage.Items.at(aside + "-2"), "second");
    EXPECT_EQ(storage.Items.at(aside + "-3"), "third");
}

TEST(BrowserStoragePersistence, ADamagedValueThatCannotBePutAsideIsKeptAndTheOpenFails) {
    FakeBrowserStorage storage;
    storage.Items[Key] = std::string(100, '{');
    // The damaged pair takes 11 + 100 = 111. Its copy needs a 35-character key plus 100, so both
    // together need 246 and the copy is refused. The copy alone, at 135, would fit, so removing
    // the original first would wrongly let this pass; the copy has to come before the removal.
    storage.Quota = 150;
    BrowserStoragePersistence persistence(storage, Key, Stamp);
    try {
        persistence.Load();
        FAIL() << "a damaged value that cannot be put aside must not be dropped";
    } catch (const GameError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot be put aside"));
        EXPECT_THAT(error.what(), HasSubstr("QuotaExceededError"));
    }
    EXPECT_EQ(storage.Items.at(Key), std::string(100, '{'));
}

} // namespace
} // namespace Platform
