#pragma once

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// The colour of row `row` (from the top) of `height` rows of a vertical gradient from `top` at the
// top edge to `bottom` at the bottom edge, taken at the row's middle as GL samples a pixel, so that
// a surface in memory matches a GL drawing of the same gradient.
inline glm::vec4 VerticalGradient(const glm::vec4& top, const glm::vec4& bottom, int row, int height) {
    const float down = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
    return glm::mix(top, bottom, down);
}

} // namespace Platform
