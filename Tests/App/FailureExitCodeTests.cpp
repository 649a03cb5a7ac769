#include "App/FailureExitCode.h"
#include "Platform/Core/GameError.h"
#include "Platform/Scripting/ScriptError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

TEST(FailureExitCode, OnlyAScriptThatCannotBePlayedEndsWithTwoAndAGameFaultOfAnyTypeWithOne) {
    EXPECT_EQ(FailureExitCode(Platform::ScriptError("s.txt", 3, "unknown command")), 2);
    EXPECT_EQ(FailureExitCode(Platform::ScriptError("s.txt", 0, "cannot be read")), 2);
    // A setter refusing a value is a bug of the game, not a bad command line.
    EXPECT_EQ(FailureExitCode(std::invalid_argument("a negative size")), 1);
    EXPECT_EQ(FailureExitCode(Platform::GameError("no asset")), 1);
    EXPECT_EQ(FailureExitCode(std::filesystem::filesystem_error(
                  "temp_directory_path", std::make_error_code(std::errc::no_such_file_or_directory))),
              1);
}

} // namespace
