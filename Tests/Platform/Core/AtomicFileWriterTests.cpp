#include "Platform/Core/AtomicFileWriter.h"

#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Platform::AtomicFileWriter;
using Platform::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every name in the folder, hidden ones too: a write must leave no temporary file behind.
std::vector<std::string> Names(const TempFolder& folder) {
    return folder.FilesStartingWith("");
}

unsigned ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 0777;
}

// Files may grow to `bytes` while it lives; beyond, a write fails as on a full disk (EFBIG
// rather than ENOSPC, through the same path), without the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _before{};
    void (*_handler)(int) = nullptr;
};

TEST(AtomicFileWriter, ReplacesTheFileWholeAndLeavesNothingElse) {
    const TempFolder folder;
    folder.Write("state.json", "the old state, longer than the new one");
    EXPECT_EQ(AtomicFileWriter(folder / "state.json").Write("new"), std::nullopt);
    EXPECT_EQ(folder.Read("state.json"), "new");
    EXPECT_EQ(AtomicFileWriter(folder / "fresh.json").Write(""), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "fresh.json"));
    EXPECT_THAT(Names(folder), ElementsAre("fresh.json", "state.json"));
}

// The file is new each time, so it has the permissions asked for, whatever the old one had.
TEST(AtomicFileWriter, TheNewFileHasThePermissionsAskedForLessTheUmask) {
    const TempFolder folder;
    const mode_t umask = ::umask(022);
    folder.Write("dump.json", "open to all");
    std::filesystem::permissions(folder / "dump.json", std::filesystem::perms::all);
    EXPECT_EQ(AtomicFileWriter(folder / "dump.json").Permissions(0600).Write("private"), std::nullopt);
    EXPECT_EQ(AtomicFileWriter(folder / "shot.png").Write("picture"), std::nullopt);
    EXPECT_EQ(AtomicFileWriter(folder / "wide.png").Permissions(0666).Write("picture"), std::nullopt);
    ::umask(umask);
    EXPECT_EQ(ModeOf(folder / "dump.json"), 0600u);
    EXPECT_EQ(ModeOf(folder / "shot.png"), 0644u);
    EXPECT_EQ(ModeOf(folder / "wide.png"), 0644u);
}

// Writing to a link writes the file it names, as writing through the link did; the link stays.
TEST(AtomicFileWriter, ALinkIsFollowedToTheFileItNames) {
    const TempFolder folder;
    folder.Write("shots/real.png", "old");
    std::filesystem::create_symlink("shots/real.png", folder / "latest.png");
    EXPECT_EQ(AtomicFileWriter(folder / "latest.png").Destination(), folder / "shots" / "real.png");
    EXPECT_EQ(AtomicFileWriter(folder / "latest.png").Write("new"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "latest.png"));
    EXPECT_EQ(folder.Read("shots/real.png"), "new");
    EXPECT_EQ(folder.FilesStartingWith(".").size(), 0u);
}

// A FIFO (or a device such as /dev/stdout) holds no file to tear: it gets the bytes and stays what
// it is, where a rename would put a file in its place.
TEST(AtomicFileWriter, AFifoIsWrittenAsItIsAndStaysAFifo) {
    const TempFolder folder;
    const std::filesystem::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(AtomicFileWriter(fifo).Write("through the pipe"), std::nullopt);
    char received[32] = {};
    EXPECT_EQ(::read(reader, received, sizeof received), 16);
    ::close(reader);
    EXPECT_EQ(std::string(received), "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_THAT(Names(folder), ElementsAre("pipe"));
}

// A write that fails says why, leaves the old file as it was (or none), and no temporary file.
TEST(AtomicFileWriter, AFailedWriteSaysWhyAndLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* Name;
        std::function<void(const TempFolder&)> Break;
        std::string Bytes;
        std::string Reason;
    };
    const std::string big(64 * 1024, 'x');
    const std::vector<Case> cases = {
        {"its folder is gone", [](const TempFolder& f) { std::filesystem::remove_all(f / "out"); }, "new",
         "cannot create a temporary file beside it: No such file or directory"},
        {"its name is a folder with something in it",
         [](const TempFolder& f) {
             std::filesystem::remove(f / "out" / "file");
             f.Write("out/file/inside", "x");
         },
         "new", "cannot rename the temporary file over it: "},
        {"the disk takes no more", [](const TempFolder&) {}, big, "cannot write: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        folder.Write("out/file", "the old contents");
        c.Break(folder);
        std::optional<std::string> failure;
        {
            const FileSizeLimit limit(4096);
            failure = AtomicFileWriter(folder / "out" / "file").Write(c.Bytes);
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_THAT(*failure, HasSubstr(c.Reason));
        if (std::filesystem::is_regular_file(folder / "out" / "file")) {
            EXPECT_EQ(folder.Read("out/file"), "the old contents");
        }
        if (std::filesystem::is_directory(folder / "out")) {
            for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
                EXPECT_EQ(entry.path().filename(), "file") << "left behind: " << entry.path();
            }
        }
    }
}

// One temporary name for a writer that alone writes its folder: what a killed write left there is
// replaced, and nothing else is made.
TEST(AtomicFileWriter, AFixedTemporaryNameReplacesWhatAKilledWriteLeft) {
    const TempFolder folder;
    folder.Write("prefs.json.new", "half of a killed wr");
    EXPECT_EQ(AtomicFileWriter(folder / "prefs.json").Through(folder / "prefs.json.new").Write("{}"),
              std::nullopt);
    EXPECT_EQ(folder.Read("prefs.json"), "{}");
    EXPECT_THAT(Names(folder), ElementsAre("prefs.json"));
}

} // namespace
