#pragma once

#include "Platform/Device/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <optional>

namespace Platform {

// The canvas's drawing buffer for its size on the page: its CSS size times devicePixelRatio, so that
// a phone's screen gets one pixel of the picture for each of its own, rounded to whole pixels and
// at most Screen::MaxDimension a side. Pure, so that any screen can be tried without a browser.
class CanvasSize {
public:
    // Nothing while the canvas shows no pixel (a page laid out at zero size, display:none): the
    // game keeps its last size rather than divide by zero.
    static std::optional<glm::ivec2> Pixels(glm::dvec2 cssSize, double devicePixelRatio) {
        // A browser that reports no usable ratio is taken as one pixel per CSS pixel.
        const double ratio =
            std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
        const glm::dvec2 pixels{Side(cssSize.x * ratio), Side(cssSize.y * ratio)};
        if (pixels.x < 1.0 || pixels.y < 1.0) {
            return std::nullopt;
        }
        return glm::ivec2{static_cast<int>(pixels.x), static_cast<int>(pixels.y)};
    }

private:
    static double Side(double pixels) {
        if (!std::isfinite(pixels) || pixels <= 0.0) {
            return 0.0;
        }
        return std::min(std::round(pixels), static_cast<double>(Screen::MaxDimension));
    }
};

} // namespace Platform
