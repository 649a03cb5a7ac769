#pragma once

#include <cstddef>

namespace Platform {

// How much of the log a data folder keeps: the file and its rotated predecessors.
struct LogFileLimits {
    std::size_t MaxBytes = 1024 * 1024;
    std::size_t MaxFiles = 3;
};

} // namespace Platform
