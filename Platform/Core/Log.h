#pragma once

#include "Platform/Core/LogFileLimits.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel Level;
    std::string Text;
};

class LogCapture;

// The game's debug log: plain text lines at three levels. It is process-wide, like the console it
// writes to; the app chooses its sinks (the console, a rotated file), tests and scripted runs read
// it through a LogCapture. Lines may come from any thread.
class Log {
public:
    static constexpr const char* FileName = "grove.log";

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The console shows lines at this level and above (Info by default).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    // Every line also goes to `file` (appended to, with a time stamp), which is rotated before it
    // grows past the limits: "grove.log", then "grove.1.log", "grove.2.log"... Replaces a file
    // opened before. The file and its rotations are its owner's alone (0600, also when they were
    // there before): every save writes the saved record into the log. Returns why the file could
    // not be opened; the other sinks go on regardless.
    static std::optional<std::string> OpenFile(const std::filesystem::path& file, LogFileLimits limits = {});
    static void CloseFile();

private:
    friend class LogCapture;
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

} // namespace Platform
