/*
 * Runs the same two tests against two functions that move a file to a new name only while that
 * name is free. Each test calls its function through the pointer in the Way parameter, on paths in
 * a temporary folder of its own, so both functions are held to the same results: the return value,
 * errno, and which files remain with which text.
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
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(file) << text;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Rename = bool (*)(const std::filesystem::path&, const std::filesystem::path&);

struct Way {
    const char* Name;
    Rename Call;
};

// The system's own call and the one for systems without it, which this system can run as well.
class RenameWithoutReplacingTest : public ::testing::TestWithParam<Way> {
protected:
    // Must stay first: members are initialised in the order declared, and both paths below are
    // built from it.
    const Platform::TempFolder _folder;
    const std::filesystem::path _fresh = _folder.Path() / "fresh";
    const std::filesystem::path _store = _folder.Path() / "store";
};

TEST_P(RenameWithoutReplacingTest, NamesTheFileWhenTheNameIsFreeAndKeepsAFileThatHasItAlready) {
    const Rename rename = GetParam().Call;
    Write(_fresh, "mine");
    EXPECT_TRUE(rename(_fresh, _store));
    EXPECT_EQ(Read(_store), "mine");
    EXPECT_FALSE(std::filesystem::exists(_fresh));

    // Another process made the store meanwhile: its file stays, ours stays where it was.
    Write(_fresh, "late");
    // Cleared first so that EEXIST below can only come from this call.
    errno = 0;
    EXPECT_FALSE(rename(_fresh, _store));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Read(_store), "mine");
    EXPECT_EQ(Read(_fresh), "late");
}

TEST_P(RenameWithoutReplacingTest, AFailedRenameLeavesNoFileUnderTheNewName) {
    errno = 0;
    EXPECT_FALSE(GetParam().Call(_folder.Path() / "missing", _store));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(_store));
}

INSTANTIATE_TEST_SUITE_P(BothWays, RenameWithoutReplacingTest,
                         ::testing::Values(Way{"System", Platform::RenameWithoutReplacing},
                                           Way{"Placeholder", Platform::RenameOverPlaceholder}),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.Name; });

} // namespace
} // namespace StorageTests
