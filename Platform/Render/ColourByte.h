#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec4.hpp>

namespace Platform {

// A colour in 0..1 as one byte a channel, rounded to the nearest step.
inline std::uint8_t ColourByte(float channel) {
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace Platform
