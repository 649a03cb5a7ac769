/*
 * Checks the process-wide log through its three outlets: a file, in-memory captures and the
 * console on stderr. The LogFile tests open a log in a temporary folder, write lines and read the
 * text back after CloseFile; a LogCapture beside it hears lines whether or not a file is open.
 * OpenFile answers nullopt on success and otherwise a reason. The last test needs no file and
 * follows a capture with a line limit.
 */
#include "Platform/Core/Log.h"

#include "Platform/Core/LogCapture.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Log;
using Platform::LogCapture;
using Platform::LogLevel;

std::size_t CountLines(const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

// Each test leaves the process-wide log as the test program set it: no file, no console.
class LogFile : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test body early, and before _folder is destroyed, so the
    // log no longer holds a file there when the folder object goes.
    void TearDown() override {
        Log::CloseFile();
        Log::SetConsoleEnabled(false);
    }

    Platform::TempFolder _folder;
};

TEST_F(LogFile, EveryLineGoesToTheFileWithItsLevelAndToTheCaptures) {
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName), std::nullopt);
    LogCapture capture;
    Log::Info("planted");
    // The braces must come out as typed: the message is text, not a format string.
    Log::Warning("Load: {}");
    Log::Error("old gold: 5");
    Log::CloseFile();
    Log::Info("after the file");

    const std::string text = _folder.Read(Log::FileName);
    EXPECT_EQ(CountLines(text), 3u) << text;
    EXPECT_NE(text.find(" info planted\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" warning Load: {}\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" error old gold: 5\n"), std::string::npos) << text;
    // Three lines went to the file and a fourth came after CloseFile; the capture hears all four.
    EXPECT_EQ(capture.Entries().size(), 4u);
}

TEST_F(LogFile, ReopeningAppendsToWhatAnEarlierRunWrote) {
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName), std::nullopt);
    Log::Info("first run");
    // No CloseFile in between: opening the path again while it is in use must succeed and keep
    // what is there.
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName), std::nullopt);
    Log::Info("second run");
    Log::CloseFile();
    const std::string text = _folder.Read(Log::FileName);
    EXPECT_LT(text.find("first run"), text.find("second run")) << text;
}

TEST_F(LogFile, RotationKeepsABoundedNumberOfBoundedFiles) {
    // MaxFiles counts the file being written as well as its rotations, hence grove.log, .1 and .2.
    // The 200 messages come to at least 7,400 bytes against room for 3 x 400 = 1,200, so old lines
    // have to be dropped.
    const Platform::LogFileLimits limits{.MaxBytes = 400, .MaxFiles = 3};
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName, limits), std::nullopt);
    for (int line = 0; line < 200; ++line) {
        Log::Info("line " + std::to_string(line) + " of a long session at the board");
    }
    Log::CloseFile();

    EXPECT_EQ(_folder.FilesStartingWith("grove"),
              (std::vector<std::string>{"grove.1.log", "grove.2.log", "grove.log"}));
    for (const char* name : {"grove.log", "grove.1.log", "grove.2.log"}) {
        EXPECT_LE(std::filesystem::file_size(_folder / name), limits.MaxBytes) << name;
    }
    // The newest line is in the file being written.
    EXPECT_NE(_folder.Read("grove.log").find("line 199 "), std::string::npos);
}

// Every save writes the saved record into the log: the file and its rotations are the player's
// alone, also those that an earlier version left readable to all.
TEST_F(LogFile, TheFileAndItsRotationsAreTheOwnersAlone) {
    const auto modeOf = [&](const char* name) {
        return std::filesystem::status(_folder / name).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    for (const char* name : {"grove.log", "grove.1.log"}) {
        _folder.Write(name, "an earlier version's line\n");
        std::filesystem::permissions(_folder / name, perms::owner_read | perms::owner_write |
                                                         perms::group_read | perms::others_read);
    }
    const Platform::LogFileLimits limits{.MaxBytes = 400, .MaxFiles = 3};
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName, limits), std::nullopt);
    const perms ownerOnly = perms::owner_read | perms::owner_write;
    // Looked at before anything is logged, so it is OpenFile itself that must narrow both old
    // files, not a later rotation.
    EXPECT_EQ(modeOf("grove.log"), ownerOnly);
    EXPECT_EQ(modeOf("grove.1.log"), ownerOnly);
    // Forty messages of at least 43 bytes make 1,720, more than two files of 400 can hold, so a
    // second rotation has to happen. Files made along the way are held to the same mode.
    for (int line = 0; line < 40; ++line) {
        Log::Info("line " + std::to_string(line) + " of a run long enough to rotate twice");
    }
    Log::CloseFile();
    ASSERT_TRUE(std::filesystem::exists(_folder / "grove.2.log"));
    for (const char* name : {"grove.log", "grove.1.log", "grove.2.log"}) {
        EXPECT_EQ(modeOf(name), ownerOnly) << name;
    }
}

TEST_F(LogFile, FileThatCannotBeOpenedSaysWhyAndTheOtherSinksGoOn) {
    // A regular file stands where the path needs a folder, so the open fails whatever rights the
    // test runs with.
    _folder.Write("taken", "a file, not a folder");
    const auto failure = Log::OpenFile(_folder / "taken" / Log::FileName);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    LogCapture capture;
    Log::Info("still heard");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still heard"));
}

TEST_F(LogFile, ConsoleShowsLinesOnlyWhileEnabled) {
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    Log::Warning("quiet for a player");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Log::SetConsoleEnabled(true);
    ::testing::internal::CaptureStderr();
    Log::Warning("shown with --verbose");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("shown with --verbose"), std::string::npos);
}

TEST_F(LogFile, LinesFromSeveralThreadsAreEachWrittenWhole) {
    ASSERT_EQ(Log::OpenFile(_folder / Log::FileName), std::nullopt);
    LogCapture capture;
    constexpr int threads = 4;
    constexpr int linesEach = 250;
    {
        // The jthread destructors join at the end of this block, so all writers are done before
        // CloseFile and the counts.
        std::vector<std::jthread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([t] {
                for (int line = 0; line < linesEach; ++line) {
                    Log::Info("thread " + std::to_string(t) + " line " + std::to_string(line));
                }
            });
        }
    }
    Log::CloseFile();
    EXPECT_EQ(capture.Entries().size(), std::size_t{threads * linesEach});
    // Counts in grove.log alone, so 1,000 lines must also fit the default limits without a
    // rotation.
    EXPECT_EQ(CountLines(_folder.Read(Log::FileName)), std::size_t{threads * linesEach});
}

} // namespace

namespace {

// A capture that keeps the latest lines holds at least that many, never more than twice, the newest
// always last and every line it let go counted.
TEST(BoundedLogCapture, KeepsTheLatestLinesAndCountsTheDropped) {
    LogCapture everything;
    LogCapture latest(3);
    for (int line = 1; line <= 20; ++line) {
        Log::Info("line " + std::to_string(line));
        ASSERT_GE(latest.Entries().size(), std::min<std::size_t>(static_cast<std::size_t>(line), 3));
        ASSERT_LE(latest.Entries().size(), 6U);
        EXPECT_EQ(latest.Entries().back().Text, "line " + std::to_string(line));
        EXPECT_EQ(latest.Dropped() + latest.Entries().size(), static_cast<std::size_t>(line));
    }
    EXPECT_EQ(everything.Entries().size(), 20U);
    EXPECT_EQ(everything.Dropped(), 0U);
}

} // namespace
