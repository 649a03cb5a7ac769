#pragma once

#include "Platform/Core/Log.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Platform {

// Records every log line written while it is alive. Captures nest; each sees every line. Lines
// may be recorded from any thread; read them once the writers are done.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    void Clear() { _entries.clear(); }

    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsText(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    std::size_t CountText(std::string_view text) const;

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text) { _entries.push_back({level, std::string(text)}); }

    std::vector<LogEntry> _entries;
};

} // namespace Platform
