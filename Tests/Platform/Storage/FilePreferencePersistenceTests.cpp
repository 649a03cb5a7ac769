/*
 * Exercises the preference store kept in a JSON file, on real temporary folders. Values are set in
 * memory, Flush writes them to a temporary file and renames it over the old one, and a second
 * store opened on the same folder shows what reached the disk. The other tests put obstacles in
 * that path: a file that cannot be read as a store, names already taken, text that cannot be
 * encoded and a folder that cannot be made. In these the tests check that existing data is kept
 * and that the reason is reported.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/FilePreferencePersistence.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The store of builds without SQLite: the whole set in one JSON file, replaced by a rename.

namespace Platform {
namespace {

const std::string StoreFile = "prefs.json";

// The store takes over the persistence made for the folder. A further call reads the file anew, so
// its values come from the disk and not from an earlier store.
std::unique_ptr<PreferenceStore> OpenFileStore(const std::filesystem::path& dataDir) {
    return PreferenceStore::OpenWith(FilePreferencePersistence::Open(dataDir));
}

TEST(FilePreferencePersistence, FlushedValuesOfBothKindsComeBackAfterReopeningAndNothingElseIsLeft) {
    const TempFolder folder;
    const std::string record = R"({"TreeData":[0,-1],"TotalGold":12.5})";
    {
        // The "grove" folder does not exist yet; opening the store has to create it.
        auto store = OpenFileStore(folder / "grove");
        // The record is JSON itself, so its quotes must be escaped inside the outer file and come
        // back unchanged.
        store->SetString("PlayerData_01", record);
        store->SetString("Name", "Zoë \"Ağaç\" Łódź\n");
        store->SetInt("NumTimesPlayed", 3);
        store->SetInt("Lowest", INT32_MIN);
        store->SetString("Gone", "soon");
        ASSERT_TRUE(store->Flush());
        // "Gone" and the count 3 are already in the file, so the second flush must drop one and
        // overwrite the other.
        store->Delete("Gone");
        store->SetInt("NumTimesPlayed", 4);
        ASSERT_TRUE(store->Flush());
        // Not flushed: lost with the store, as everywhere.
        store->SetInt("Unflushed", 1);
    }
    auto store = OpenFileStore(folder / "grove");
    // Vectors compare in sequence, so the entries must come sorted by key: "Lowest" is first
    // although it was set after the two texts.
    EXPECT_EQ(store->Entries(), (std::vector<PreferenceEntry>{{"Lowest", INT32_MIN},
                                                              {"Name", "Zoë \"Ağaç\" Łódź\n"},
                                                              {"NumTimesPlayed", 4},
                                                              {"PlayerData_01", record}}));
    // Lists the folder to prove that the temporary file is gone after two flushes.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "grove")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{StoreFile});
}

struct DamageCase {
    const char* Name;
    const char* Bytes;
    const char* Reason;
};

TEST(FilePreferencePersistence, AFileThatIsNotAStoreIsMovedAsideWithAnErrorAndTheStoreStartsEmpty) {
    // 2147483648 is one more than a 32-bit int can hold and must be refused, not wrapped to a
    // negative number. The empty file counts as damage as well, not as an empty store.
    const std::vector<DamageCase> cases = {
        {"an empty file", "", "parse error"},
        {"cut short", R"({"NumTimesPlayed": 3, "PlayerData_01": "{\"Tree)", "parse error"},
        {"an array", "[1, 2]", "not a JSON object"},
        {"a fraction", R"({"NumTimesPlayed": 2.5})", "the value of \"NumTimesPlayed\" is neither text nor"},
        {"beyond 32 bits", R"({"NumTimesPlayed": 2147483648})", "the value of \"NumTimesPlayed\" is neither"},
        {"a flag", R"({"TutShown12345": true})", "the value of \"TutShown12345\" is neither"},
        // Valid JSON, but a number no double holds: the reader raises another kind of error for it.
        {"a number beyond any double", R"({"NumTimesPlayed": 1e400})", "number overflow"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case leaves the name ending in ".corrupt" free; in a shared one
        // the later files would get numbered names.
        const TempFolder folder;
        folder.Write(StoreFile, c.Bytes);

        LogCapture log;
        auto store = OpenFileStore(folder.Path());
        EXPECT_TRUE(store->Entries().empty());
        // The moved file must hold the same bytes as before, so nothing of a damaged store is
        // lost.
        EXPECT_EQ(folder.Read(StoreFile + ".corrupt"), c.Bytes);
        // Exactly one error is allowed, and the check stops the test before back() is called on a
        // log that may be empty.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& line = log.Entries().back().Text;
        EXPECT_TRUE(line.starts_with("The preference store " + (folder / StoreFile).string() +
                                     " is damaged or not Grove's ("))
            << line;
        EXPECT_NE(line.find(c.Reason), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("moved it to " + (folder / StoreFile).string() +
                                   ".corrupt and started with an empty store"))
            << line;

        // The store must be usable straight after the move: the flush makes a new file under the
        // usual name, which then opens normally.
        store->SetInt("NumTimesPlayed", 1);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(OpenFileStore(folder.Path())->GetInt("NumTimesPlayed"), 1);
    }
}

TEST(FilePreferencePersistence, AnEarlierDamagedFileIsNeverReplaced) {
    const TempFolder folder;
    folder.Write(StoreFile + ".corrupt", "the first");
    folder.Write(StoreFile + ".corrupt-2", "the second");
    folder.Write(StoreFile, "the third");
    const LogCapture log;
    // The move happens while opening, so the store itself is not needed. The first two names are
    // taken, which leaves "-3" for this file.
    OpenFileStore(folder.Path());
    EXPECT_EQ(folder.Read(StoreFile + ".corrupt"), "the first");
    EXPECT_EQ(folder.Read(StoreFile + ".corrupt-2"), "the second");
    EXPECT_EQ(folder.Read(StoreFile + ".corrupt-3"), "the third");
}

// A write that fails leaves the file as the last good flush made it; the store keeps the changes
// and a later flush writes them.
TEST(FilePreferencePersistence, AFailedWriteKeepsThePreviousFileAndTheChangesPending) {
    // Break puts the obstacle in place after one good flush, and Mend takes it away again. Both
    // get the store as well as the folder, because the cause may lie in a value and not on the
    // disk.
    struct FailureCase {
        const char* Name;
        std::function<void(PreferenceStore& store, const TempFolder& folder)> Break;
        std::function<void(PreferenceStore& store, const TempFolder& folder)> Mend;
        const char* Reason;
    };
    const std::vector<FailureCase> cases = {
        {"the temporary name is taken by a folder",
         [](PreferenceStore&, const TempFolder& f) {
             // A folder under the temporary file's name prevents a file of that name from being
             // created, so the flush fails before the rename.
             std::filesystem::create_directory(f / (StoreFile + ".new"));
         },
         [](PreferenceStore&, const TempFolder& f) { std::filesystem::remove(f / (StoreFile + ".new")); },
         "cannot create the temporary file"},
        {"the store's name is taken by a folder with something in it",
         [](PreferenceStore&, const TempFolder& f) {
             // Here the temporary file can be written, but a file cannot be renamed over a folder
             // with contents. The good file has to be removed first to free its name.
             std::filesystem::remove(f / StoreFile);
             f.Write(StoreFile + "/inside", "x");
         },
         [](PreferenceStore&, const TempFolder& f) { std::filesystem::remove_all(f / StoreFile); },
         "cannot rename"},
        {"text that is not UTF-8",
         [](PreferenceStore& store, const TempFolder&) { store.SetString("Broken", "\xff\xfe"); },
         [](PreferenceStore& store, const TempFolder&) { store.Delete("Broken"); }, "invalid UTF-8"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        auto store = OpenFileStore(folder.Path());
        store->SetInt("NumTimesPlayed", 1);
        ASSERT_TRUE(store->Flush());
        // Taken after the good flush, as the content that a failed one must leave alone.
        const std::string before = folder.Read(StoreFile);

        store->SetInt("NumTimesPlayed", 2);
        c.Break(*store, folder);
        const LogCapture log;
        EXPECT_FALSE(store->Flush());
        // The reason is read from the store in the next line, so the test stops here if there is
        // none.
        ASSERT_TRUE(store->FlushFailure().has_value());
        EXPECT_NE(store->FlushFailure()->find(c.Reason), std::string::npos) << *store->FlushFailure();
        EXPECT_TRUE(store->HasUnflushedChanges());
        // Asks for a regular file and not for mere existence, since the first case has a folder of
        // this name on purpose. After a failed rename the temporary file must have been cleaned
        // up.
        EXPECT_FALSE(std::filesystem::is_regular_file(folder / (StoreFile + ".new")));
        // Skipped in the case where Break replaced the store file with a folder, as there is no
        // earlier file left to compare.
        if (std::filesystem::is_regular_file(folder / StoreFile)) {
            EXPECT_EQ(folder.Read(StoreFile), before);
        }

        c.Mend(*store, folder);
        // The count 2 is not set again after the failure, so finding it in the reopened store
        // proves that the change stayed pending.
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(OpenFileStore(folder.Path())->GetInt("NumTimesPlayed"), 2);
    }
}

TEST(FilePreferencePersistence, ADataFolderThatCannotBeMadeIsAnErrorNamingIt) {
    const TempFolder folder;
    folder.Write("file", "not a folder");
    try {
        // The parent of the wanted folder is a regular file, so no folder can be created beneath
        // it. Opening must throw here and not return a store that could never be flushed.
        FilePreferencePersistence::Open(folder / "file" / "grove");
        FAIL() << "opened a store under a file";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("Cannot create the data folder " + (folder / "file" / "grove").string()),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace Platform
