#pragma once

#include <cstdint>

namespace Platform {

// What one frame of the GL renderer cost: what benchmarks report beside their times.
struct RenderStats {
    int DrawCalls = 0;
    std::int64_t Triangles = 0;
};

} // namespace Platform
