#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A script that cannot be played: a line that cannot be read (found before the first frame) or a
// command that cannot be carried out at its frame (a path that names no object). Its message is
// "FILE:LINE: reason", or "FILE: reason" for the file as a whole. Runs stop on it with exit code 2,
// and are caught by this very type: a setter's invalid argument is a fault of the game instead.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& file, int line, const std::string& reason)
        : std::runtime_error(Message(file, line, reason)), _line(line) {}

    // 0 for the file as a whole.
    int Line() const { return _line; }

private:
    // Built by appending: GCC 12 warns (falsely, -Wrestrict) about the inlined `":" + text`.
    static std::string Message(const std::string& file, int line, const std::string& reason) {
        std::string message = file;
        if (line > 0) {
            message.append(":").append(std::to_string(line));
        }
        return message.append(": ").append(reason);
    }

    int _line;
};

} // namespace Platform
