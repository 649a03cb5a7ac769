#pragma once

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
// writes to; tests and scripted runs read it through a LogCapture.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The console shows lines at this level and above (Info by default).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

private:
    friend class LogCapture;
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

} // namespace Platform
