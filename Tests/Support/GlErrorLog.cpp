/*
 * Filters the renderer's GL errors out of a captured log and turns their absence into a gtest
 * result that lists them on failure.
 */
#include "Tests/Support/GlErrorLog.h"

namespace GroveTests {

std::vector<std::string> GlErrorLines(const Platform::LogCapture& log) {
    std::vector<std::string> lines;
    for (const Platform::LogEntry& entry : log.Entries()) {
        // Level and prefix must both match: a warning with the same words is not counted.
        if (entry.Level == Platform::LogLevel::Error && entry.Text.starts_with("GL error ")) {
            lines.push_back(entry.Text);
        }
    }
    return lines;
}

::testing::AssertionResult NoGlErrorLogged(const Platform::LogCapture& log) {
    const std::vector<std::string> lines = GlErrorLines(log);
    if (lines.empty()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << lines.size() << " GL error(s) logged:";
    for (const std::string& line : lines) {
        failure << "\n  " << line;
    }
    return failure;
}

} // namespace GroveTests
