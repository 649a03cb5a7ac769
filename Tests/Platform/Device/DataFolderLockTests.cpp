#include "Platform/Device/DataFolderLock.h"

#include "Platform/Core/GameError.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using Platform::DataFolderLock;
using Platform::GameError;

// The message of the GameError that taking the lock throws, or nothing when it is taken.
std::optional<std::string> RefusalOf(const std::filesystem::path& folder) {
    try {
        // Lives only until the return, so a successful try leaves the folder free again.
        const DataFolderLock lock(folder);
        return std::nullopt;
    } catch (const GameError& error) {
        return error.what();
    }
}

TEST(DataFolderLock, SecondLockOnTheFolderIsRefusedWithTheFolderNamed) {
    const Platform::TempFolder root;
    const std::filesystem::path folder = root / "data";
    const DataFolderLock first(folder);
    EXPECT_EQ(RefusalOf(folder), "Grove is already running with the data folder " + folder.string());
    // Another folder is another game's.
    EXPECT_EQ(RefusalOf(root / "other"), std::nullopt);
}

TEST(DataFolderLock, LockIsReleasedWhenItsOwnerIsDestroyed) {
    const Platform::TempFolder root;
    const std::filesystem::path folder = root / "data";
    {
        const DataFolderLock first(folder);
        // Shows that the lock was really held; without this the check after the block would prove
        // nothing.
        ASSERT_TRUE(RefusalOf(folder).has_value());
    }
    EXPECT_EQ(RefusalOf(folder), std::nullopt);
    // Neither the refused attempt nor the one just released keeps the folder.
    const DataFolderLock again(folder);
    EXPECT_TRUE(RefusalOf(folder).has_value());
}

TEST(DataFolderLock, MissingFolderIsCreatedWithTheLockFileInIt) {
    const Platform::TempFolder root;
    const std::filesystem::path folder = root / "a" / "b";
    const DataFolderLock lock(folder);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / DataFolderLock::FileName));
    EXPECT_EQ(lock.Folder(), folder);
}

TEST(DataFolderLock, FolderThatCannotBeMadeIsAnErrorThatSaysWhy) {
    const Platform::TempFolder root;
    // A plain file stands where a parent folder is needed, so the folder below it can't be
    // created.
    const std::filesystem::path file = root.Write("not-a-folder", "x");
    const std::optional<std::string> refusal = RefusalOf(file / "data");
    ASSERT_TRUE(refusal.has_value());
    // Only the beginning is compared, as the reason after the colon is left open.
    EXPECT_TRUE(refusal->starts_with("Can't lock the data folder " + (file / "data").string() + ": "))
        << *refusal;
}

// The data folder holds the save and a log of every saved record: a folder the game makes is its
// owner's alone; one that is there already keeps the permissions its owner gave it.
TEST(DataFolderLock, AFolderItMakesIsTheOwnersAloneAndAnExistingOneIsLeftAsItIs) {
    using std::filesystem::perms;
    const auto modeOf = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions() & perms::all;
    };
    const Platform::TempFolder root;
    const mode_t umask = ::umask(022);
    {
        const DataFolderLock made(root / "new" / "data");
        std::filesystem::create_directory(root / "shared");
        const DataFolderLock existing(root / "shared");
    }
    ::umask(umask);
    EXPECT_EQ(modeOf(root / "new" / "data"), perms::owner_all);
    EXPECT_EQ(modeOf(root / "new" / "data" / DataFolderLock::FileName),
              perms::owner_read | perms::owner_write);
    EXPECT_EQ(modeOf(root / "new"), perms::owner_all | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec)
        << "a folder on the way is an ordinary one";
    EXPECT_EQ(modeOf(root / "shared"), perms::owner_all | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);
}

// A link in the lock's place would let whoever made it choose the file that the game creates and
// locks: it is refused, and the file it names is neither made nor touched.
TEST(DataFolderLock, ALinkInTheLocksPlaceIsRefusedWithAMessage) {
    const Platform::TempFolder root;
    std::filesystem::create_directory(root / "data");
    std::filesystem::create_symlink(root / "elsewhere.lock", root / "data" / DataFolderLock::FileName);
    EXPECT_EQ(RefusalOf(root / "data"), "Can't lock the data folder " + (root / "data").string() + ": " +
                                            (root / "data" / DataFolderLock::FileName).string() +
                                            " is a symbolic link (remove it; the game makes its own)");
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere.lock"));
}

} // namespace
