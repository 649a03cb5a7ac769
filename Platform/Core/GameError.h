#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// Raised by game code for a consistency failure. The engine ends the call in progress, logs the
// message at error level and goes on with the next call.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform
