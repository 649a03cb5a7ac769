/*
 * Exercises a keyed store of text and integer settings, in memory for plain behaviour and in a
 * temporary folder for what survives on disk. A write or delete shows in later reads at once but
 * waits for Flush to reach the file. The disk tests therefore share one path: write, flush, let
 * the inner scope destroy the store, then open the same folder again and compare. The remaining
 * cases cover a locked file, hostile-looking SQL text and the choice of the data folder.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Device/Environment.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/SqliteDatabase.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(PreferenceStore, AKeyHoldsOneKindAndTheOtherGetterGivesItsFallback) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetString("name", "Ada");
    store->SetInt("count", 7);

    EXPECT_TRUE(store->Has("name"));
    EXPECT_TRUE(store->Has("count"));
    EXPECT_FALSE(store->Has("missing"));
    EXPECT_EQ(store->GetString("name"), "Ada");
    EXPECT_EQ(store->GetInt("count"), 7);
    // The fallback -5 differs from the default 0, so the result shows that the caller's fallback
    // was used for a key holding text.
    EXPECT_EQ(store->GetInt("name", -5), -5);
    EXPECT_EQ(store->GetString("count", "none"), "none");
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    // With no fallback given, an absent integer reads as 0 and an absent text as the empty string,
    // so Has is what tells absence from a stored 0 or "".
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");

    // Writing the other kind replaces the value and its kind.
    store->SetString("count", "seven");
    EXPECT_EQ(store->GetString("count"), "seven");
    // The earlier 7 must be gone: a store that kept one value per kind would return it here
    // instead of -1.
    EXPECT_EQ(store->GetInt("count", -1), -1);
}

TEST(PreferenceStore, DeleteRemovesAKeyOfEitherKind) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetString("text", "x");
    store->SetInt("number", 3);
    // Flushing first means the deletes below must hide entries already in the database, not merely
    // drop pending writes.
    ASSERT_TRUE(store->Flush());

    store->Delete("text");
    store->Delete("number");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    store->Delete("never there");
    EXPECT_FALSE(store->Has("text"));
    EXPECT_FALSE(store->Has("number"));
    EXPECT_EQ(store->GetInt("number", 9), 9);
    EXPECT_TRUE(store->Entries().empty());
}

TEST(PreferenceStore, EntriesListEveryKeyWithItsValueInKeyOrderFlushedOrNot) {
    auto store = PreferenceStore::OpenInMemory();
    // Written before "a", so the expected order can come only from sorting by key, not from the
    // order of writing.
    store->SetInt("b", 2);
    store->SetString("a", "one");
    ASSERT_TRUE(store->Flush());
    // From here on the changes stay pending. Entries has to merge them with the flushed rows: "c"
    // is added, while "d" is written and deleted again and must leave no trace.
    store->SetString("c", "three");
    store->SetInt("d", 4);
    store->Delete("d");
    const std::vector<PreferenceEntry> expected = {{"a", "one"}, {"b", 2}, {"c", "three"}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST(PreferenceStore, OnlyWritesAndDeletesAreChangesToFlush) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_FALSE(store->HasUnflushedChanges());
    // Nothing was there to remove, so this delete does not count as a change.
    store->Delete("absent");
    EXPECT_FALSE(store->HasUnflushedChanges());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
    // A flush with nothing pending is a success, so callers need not ask HasUnflushedChanges
    // first.
    EXPECT_TRUE(store->Flush());
}

// One text to store. Name doubles as the key and as the label in failure messages, so it must be
// unique, or one case would overwrite another.
struct TextCase {
    const char* Name;
    std::string Value;
};

// Builds the texts most likely to be altered on the way through the database: empty, multi-byte,
// very long, quoted and with a zero byte inside. The escaped entries spell out exact UTF-8 bytes.
std::vector<TextCase> TextCases() {
    std::string everyAscii;
    // Runs from 1 to 126. Stopping below 127 keeps c within a signed char, whose maximum is 127,
    // and the zero byte has its own case at the end of the table, where the length 12 (6 + 1 + 5)
    // is passed because a plain C string would end after "before".
    for (char c = 1; c < 127; ++c) {
        everyAscii += c;
    }
    return {
        {"empty", ""},
        {"plain", "PlayerData"},
        {"every ASCII character", everyAscii},
        {"accents and umlauts", "Ça déménage, Grüße, ñandú"},
        {"Cyrillic, Greek, Turkish", "Лес растёт · Δάσος · ağaç İı"},
        {"CJK", "森の木が育つ 森林成长 나무"},
        {"outside the basic plane", "\xF0\x9F\x8C\xB3\xF0\x9F\x92\xB0 \xF0\x9D\x84\x9E"},
        {"combining marks and joiners", "e\xCC\x81 \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8C\xBE"},
        {"right to left", "\xD7\xA2\xD7\xA5 \xD8\xB4\xD8\xAC\xD8\xB1\xD8\xA9"},
        {"a JSON record", R"({"TreeData":[0,1,-1],"TotalGold":1.5e+300,"Time":"638000000000000000"})"},
        {"long", std::string(200000, 'g') + "\xE6\xA3\xAE"},
        {"embedded NUL", std::string("before\0after", 12)},
    };
}

TEST(PreferenceStore, TextReadsBackExactlyBeforeAndAfterAFlushAndAReopen) {
    const TempFolder folder;
    const std::vector<TextCase> cases = TextCases();
    {
        // The store lives in this scope only, so it is closed before the folder is opened again
        // below.
        auto store = PreferenceStore::Open(folder.Path());
        for (const TextCase& c : cases) {
            store->SetString(c.Name, c.Value);
            // Each text is read three times: while pending, after the flush, and from a new store
            // that can know it only from the file.
            EXPECT_EQ(store->GetString(c.Name), c.Value) << c.Name << " before the flush";
        }
        ASSERT_TRUE(store->Flush());
        for (const TextCase& c : cases) {
            EXPECT_EQ(store->GetString(c.Name), c.Value) << c.Name << " after the flush";
        }
    }
    auto reopened = PreferenceStore::Open(folder.Path());
    for (const TextCase& c : cases) {
        EXPECT_EQ(reopened->GetString(c.Name), c.Value) << c.Name << " after reopening";
    }
    // An equal count shows that no key was merged with another, cut short or stored twice.
    EXPECT_EQ(reopened->Entries().size(), cases.size());
}

TEST(PreferenceStore, IntegersReadBackExactlyAfterAReopen) {
    // The extremes of int and their neighbours would reveal narrowing or a lost sign between the
    // store and the database.
    const int values[] = {0, 1, -1, 42, 1000000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    const TempFolder folder;
    {
        auto store = PreferenceStore::Open(folder.Path());
        for (int value : values) {
            // The key is made from the value, such as "n-1" for -1, so no two values share an
            // entry.
            store->SetInt("n" + std::to_string(value), value);
        }
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = PreferenceStore::Open(folder.Path());
    for (int value : values) {
        const std::string key = "n" + std::to_string(value);
        // The fallback is chosen to differ from the value: 1 for the value 0, and 0 for the rest.
        // A missing key therefore cannot pass as a stored one.
        EXPECT_EQ(reopened->GetInt(key, value == 0 ? 1 : 0), value) << key;
        // The kind survives the reopen too: an integer is not handed out as text.
        EXPECT_EQ(reopened->GetString(key, "int"), "int") << key;
    }
}

TEST(PreferenceStore, WhatWasNotFlushedIsGoneAfterAReopen) {
    const TempFolder folder;
    {
        auto store = PreferenceStore::Open(folder.Path());
        store->SetString("kept", "first");
        store->SetInt("deleted later", 5);
        ASSERT_TRUE(store->Flush());
        // One pending change of each sort follows: an overwrite, a new key and a delete. None may
        // reach the file, so the reopened store must equal the state at the flush above.
        store->SetString("kept", "second");
        store->SetInt("new", 1);
        store->Delete("deleted later");
        // Closed without a flush.
    }
    auto reopened = PreferenceStore::Open(folder.Path());
    const std::vector<PreferenceEntry> expected = {{"deleted later", 5}, {"kept", "first"}};
    EXPECT_EQ(reopened->Entries(), expected);
}

TEST(PreferenceStore, FlushedDeletesStayDeletedAndLaterWritesComeBack) {
    const TempFolder folder;
    {
        auto store = PreferenceStore::Open(folder.Path());
        store->SetString("a", "1");
        store->SetString("b", "2");
        ASSERT_TRUE(store->Flush());
        // "a" is already in the file, so its delete has to be carried out there by the next flush.
        store->Delete("a");
        // The last change to a key decides. "b" goes from the text "2" through 3 and a delete to
        // the integer 4, so both its value and its kind are replaced.
        store->SetInt("b", 3);
        store->Delete("b");
        store->SetInt("b", 4);
        // "c" was never flushed, so writing and deleting it must add nothing to the file.
        store->SetString("c", "x");
        store->Delete("c");
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = PreferenceStore::Open(folder.Path());
    const std::vector<PreferenceEntry> expected = {{"b", 4}};
    EXPECT_EQ(reopened->Entries(), expected);
}

TEST(PreferenceStore, SqlInKeysAndValuesIsStoredAsPlainText) {
    // Each text is used both as a key and as a value. If any were pasted into a statement instead
    // of being bound, it could end the quoting, name a parameter or match a pattern.
    const std::vector<std::string> texts = {
        "'; DROP TABLE preferences; --",
        "Robert'); DELETE FROM preferences WHERE ('1'='1",
        "\" OR 1=1 --",
        "?1",
        ":memory:",
        "%_%",
        "preferences",
        "x'); ATTACH DATABASE '/tmp/evil.db' AS evil; --",
    };
    const TempFolder folder;
    {
        auto store = PreferenceStore::Open(folder.Path());
        // An unrelated entry that would vanish if one of the texts ran as a DROP or DELETE.
        store->SetInt("bystander", 1);
        for (const std::string& text : texts) {
            store->SetString(text, text + " value");
            // The loop variable refers to the element inside the vector, so subtracting the start
            // of its data gives the index, 0 to 7.
            store->SetString("value of " + std::to_string(&text - texts.data()), text);
        }
        ASSERT_TRUE(store->Flush());
        for (const std::string& text : texts) {
            // The second round sends the texts through the delete path as well, then stores each
            // one without the " value" suffix, which the final reads check.
            store->Delete(text);
            store->SetString(text, text);
        }
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetInt("bystander"), 1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reopened->GetString(texts[i]), texts[i]);
        EXPECT_EQ(reopened->GetString("value of " + std::to_string(i)), texts[i]);
    }
    // The bystander plus two entries for each of the 8 texts: 1 + 2 * 8 = 17.
    EXPECT_EQ(reopened->Entries().size(), 1 + 2 * texts.size());
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil.db"));
}

TEST(PreferenceStore, TheFileKeepsAWriteAheadLogInTheDataFolderItMakes) {
    const TempFolder folder;
    // None of these three nested folders exists yet, so Open has to create the whole chain.
    const std::filesystem::path dataDir = folder / "deep" / "down" / "grove";
    {
        auto store = PreferenceStore::Open(dataDir);
        EXPECT_EQ(store->File(), dataDir / "prefs.sqlite3");
    }
    // The journal mode is recorded in the database file, so a separate connection opened after the
    // store has closed still reports it.
    SqliteDatabase database = SqliteDatabase::Open((dataDir / "prefs.sqlite3").string());
    EXPECT_EQ(database.QueryText("PRAGMA journal_mode"), "wal");
}

// The line states what is so, and promises no later flush: at quit there is none.
TEST(PreferenceStore, AFailedFlushSaysTheFileKeepsThePreviousSaveAndTheChangesAreOnlyInMemory) {
    const TempFolder folder;
    auto store = PreferenceStore::Open(folder.Path(), std::chrono::milliseconds(0));
    store->SetString("record", "old");
    ASSERT_TRUE(store->Flush());

    // Another program holds the file's write lock.
    SqliteDatabase other = SqliteDatabase::Open(store->File().string());
    // BEGIN IMMEDIATE takes the write lock right away, without waiting for a first write. With a
    // write-ahead log, readers are not blocked by it, which is why a second store can still read
    // "old" below.
    other.Execute("BEGIN IMMEDIATE");

    store->SetString("record", "new");
    store->SetInt("extra", 2);
    // Capturing starts just before the flush, so the single expected entry belongs to the failure.
    // The count 2 in its text stands for "record" and "extra".
    LogCapture log;
    EXPECT_FALSE(store->Flush());
    const std::string file = store->File().string();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].Text, "Could not save 2 preference changes to the file " + file +
                                         ": database is locked; the file " + file +
                                         " still holds the previous save, and the changes are held in "
                                         "memory only, not saved");
    // A failed flush must not drop the pending changes or mark them as saved. This store goes on
    // reading "new", while another store on the same file sees the old value.
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_EQ(store->GetString("record"), "new");
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetString("record"), "old");

    // While the store lives a later flush may still succeed.
    other.Execute("ROLLBACK");
    // The same pending changes are written now, without being set again.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
    auto reopened = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetString("record"), "new");
    EXPECT_EQ(reopened->GetInt("extra"), 2);
}

// One set of environment variables and the folder it should lead to.
struct DataDirCase {
    const char* Name;
    Environment::Table Variables;
    const char* Expected;
};

TEST(PreferenceStore, TheDefaultDataFolderFollowsTheBaseDirectoryRules) {
    // An absolute XDG_DATA_HOME wins over HOME. Without a usable one, ".local/share" under HOME is
    // taken. In both cases "grove" is appended.
    const DataDirCase cases[] = {
        {"data home", {{"XDG_DATA_HOME", "/data/ada"}, {"HOME", "/home/ada"}}, "/data/ada/grove"},
        {"home only", {{"HOME", "/home/ada"}}, "/home/ada/.local/share/grove"},
        {"relative data home is ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ada"}},
         "/home/ada/.local/share/grove"},
        {"data home without a home", {{"XDG_DATA_HOME", "/data/ada"}}, "/data/ada/grove"},
    };
    for (const DataDirCase& c : cases) {
        EXPECT_EQ(PreferenceStore::DefaultDataDir(Environment::Fixed(c.Variables)), c.Expected) << c.Name;
    }
}

TEST(PreferenceStore, NoDataFolderWithoutAHomeIsAnError) {
    // Caught by hand rather than with EXPECT_THROW, so that the full message can be compared.
    try {
        // A relative XDG_DATA_HOME counts as unset, so with HOME absent no candidate is left.
        PreferenceStore::DefaultDataDir(Environment::Fixed({{"XDG_DATA_HOME", "relative"}}));
        FAIL() << "expected a GameError";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(),
                     "Cannot find the player's data folder: neither XDG_DATA_HOME nor HOME is set");
    }
}

} // namespace
} // namespace Platform
