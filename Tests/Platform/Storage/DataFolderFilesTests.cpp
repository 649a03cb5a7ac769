#include "Platform/Storage/DataFolderFiles.h"

#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::DataFolderFiles;
using Platform::TempFolder;

// A data folder in use, a folder beside it, a link to the data folder and links to its files.
class DataFolderFilesTest : public ::testing::Test {
protected:
    DataFolderFilesTest() {
        for (const char* name :
             {"prefs.sqlite3", "prefs.sqlite3-wal", "grove.log", "grove.1.log", "grove.lock"}) {
            root.Write(std::string("data/") + name, "the game's");
        }
        root.Write("elsewhere/state.json", "{}");
        std::filesystem::create_directory_symlink("data", root / "data-link");
        std::filesystem::create_symlink("../data/prefs.sqlite3", root / "elsewhere" / "store.json");
        std::filesystem::create_symlink("../data/state.json", root / "elsewhere" / "dangling.json");
    }

    std::optional<std::string> WhyNot(const std::string& relative) const {
        return DataFolderFiles(root / "data").WhyNotAnOutput(root / relative);
    }

    TempFolder root;
};

TEST_F(DataFolderFilesTest, AnOutputThatWouldReplaceTheSaveItsLogOrItsLockIsRefused) {
    const std::vector<std::string> refused = {
        "data/prefs.sqlite3",
        // Files that SQLite or the game make beside the store, there now or not yet.
        "data/prefs.sqlite3-wal", "data/prefs.sqlite3-shm", "data/prefs.sqlite3-journal",
        "data/prefs.sqlite3.corrupt-20261223T100000", "data/prefs.json", "data/prefs.json.new",
        "data/grove.log", "data/grove.1.log", "data/grove.7.log", "data/grove.lock",
        // The same files by other ways: "..", "." and a link to the folder.
        "elsewhere/../data/prefs.sqlite3", "data/./grove.lock", "data-link/prefs.sqlite3",
        "data-link/../data/grove.log",
        // A file system that ignores case would open the very same file.
        "data/PREFS.SQLITE3", "data/Grove.Log", "data/GROVE.LOCK",
        // A link elsewhere whose file is the store: the write would replace what it names.
        "elsewhere/store.json"};
    for (const std::string& file : refused) {
        const std::optional<std::string> reason = WhyNot(file);
        ASSERT_TRUE(reason.has_value()) << file << " was taken";
        EXPECT_EQ(reason->rfind((root / file).string(), 0), 0u) << *reason;
        EXPECT_NE(reason->find("is one of the data folder's own files"), std::string::npos) << *reason;
    }
    EXPECT_NE(
        WhyNot("elsewhere/store.json")->find(", a link to " + (root / "data" / "prefs.sqlite3").string()),
        std::string::npos);
}

TEST_F(DataFolderFilesTest, AnyOtherFileIsTakenInTheDataFolderAndOutsideIt) {
    const std::vector<std::string> taken = {
        "data/state.json",         "data/grove.png",           "data/shot.png",
        "data/prefs.txt",          "data/grove.lock.json",     "data/my-grove.log",
        "elsewhere/prefs.sqlite3", "elsewhere/grove.log",      "elsewhere/state.json",
        "elsewhere/dangling.json", "data-other/prefs.sqlite3", "data/sub/prefs.sqlite3"};
    for (const std::string& file : taken) {
        EXPECT_EQ(WhyNot(file), std::nullopt) << file;
    }
}

// A data folder that the run has yet to make is matched by its path as written.
TEST(DataFolderFiles, AFolderNotMadeYetIsMatchedByItsPath) {
    const TempFolder root;
    const DataFolderFiles files(root / "new" / "data");
    EXPECT_TRUE(files.WhyNotAnOutput(root / "new" / "data" / "prefs.sqlite3").has_value());
    EXPECT_TRUE(files.WhyNotAnOutput(root / "new" / "x" / ".." / "data" / "grove.log").has_value());
    EXPECT_EQ(files.WhyNotAnOutput(root / "new" / "data" / "state.json"), std::nullopt);
}

} // namespace
