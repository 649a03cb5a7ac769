/*
 * Checks a rename that moves a file to a free name but refuses to overwrite a taken one. The same
 * two paths are used twice, and the second call must leave both contents untouched and give the
 * reason in errno.
 */
#include "Platform/Storage/RenameWithoutReplacing.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace StorageTests {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written before the
    // rename.
    std::ofstream(file) << text;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenameWithoutReplacing, NamesTheFileWhenTheNameIsFreeAndKeepsAFileThatHasItAlready) {
    const Platform::TempFolder folder;
    const auto fresh = folder.Path() / "fresh";
    const auto store = folder.Path() / "store";
    Write(fresh, "mine");
    EXPECT_TRUE(Platform::RenameWithoutReplacing(fresh, store));
    EXPECT_EQ(Read(store), "mine");
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // Another process made the store meanwhile: its file stays, ours stays where it was.
    Write(fresh, "late");
    // Cleared so that EEXIST below cannot be left over from an earlier call.
    errno = 0;
    EXPECT_FALSE(Platform::RenameWithoutReplacing(fresh, store));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Read(store), "mine");
    EXPECT_EQ(Read(fresh), "late");
}

} // namespace
} // namespace StorageTests
