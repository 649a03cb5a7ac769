#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A file that cannot be made into an asset. It travels inside the loader only: the public Load and
// LoadAll log it and return nothing.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform
