#pragma once

#include "Platform/Core/Log.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Platform {

// Records the log lines written while it is alive: every one, or the latest `keep` for a capture
// that lives as long as a player's session (older ones are dropped, and counted). Captures nest;
// each sees every line. Lines may be recorded from any thread; read them once the writers are done.
class LogCapture {
public:
    static constexpr std::size_t KeepAll = static_cast<std::size_t>(-1);

    explicit LogCapture(std::size_t keep = KeepAll);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    void Clear() { _entries.clear(); }
    // Lines dropped to keep the latest `keep`.
    std::size_t Dropped() const { return _dropped; }

    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsText(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    std::size_t CountText(std::string_view text) const;

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);

    std::vector<LogEntry> _entries;
    std::size_t _keep;
    std::size_t _dropped = 0;
};

} // namespace Platform
