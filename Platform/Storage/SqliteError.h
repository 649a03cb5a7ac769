#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A failed SQLite call inside the storage layer: the extended result code and SQLite's message.
// The preference store turns these into log lines or a GameError; they never reach game code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), _code(code) {}

    int Code() const { return _code; }
    // The code without its extended part (SQLITE_IOERR for SQLITE_IOERR_FSYNC).
    int PrimaryCode() const { return _code & 0xff; }

private:
    int _code;
};

} // namespace Platform
