/*
 * Checks that a data folder can be held by one lock at a time, from construction to destruction of
 * the lock object. Each test holds a lock or prepares a path, then tries the same folder again
 * through a helper that turns the thrown error into its message.
 */
#include "Platform/Device/DataFolderLock.h"

#include "Platform/Core/GameError.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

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

} // namespace
