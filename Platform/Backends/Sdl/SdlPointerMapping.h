#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// Where a pointer is in the pixels the game works in (the screen's rendering resolution: the
// camera's and the canvases' pixels), from what SDL reports: mouse positions in window points
// (not pixels on a high-DPI screen) and finger positions as fractions 0..1 of the window. The
// rendered picture fills the drawable, so each axis scales on its own. Pure, so that the sizes of
// any screen can be tried without one.
class SdlPointerMapping {
public:
    // Sizes of 0 (a minimised window) map everything to the origin rather than dividing by zero.
    SdlPointerMapping(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, glm::ivec2 renderPixels);

    glm::vec2 FromWindowPoints(glm::vec2 points) const;
    glm::vec2 FromFinger(glm::vec2 fraction) const;
    // Window points to drawable pixels: the density of the screen.
    glm::vec2 DrawableFromWindowPoints(glm::vec2 points) const;

private:
    glm::vec2 _windowPoints;
    glm::vec2 _drawablePixels;
    glm::vec2 _renderPixels;
};

} // namespace Platform
