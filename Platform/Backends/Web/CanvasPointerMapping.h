#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// Where a pointer is in the pixels the game works in (the screen's rendering resolution), from a
// position in CSS pixels of the canvas (origin at its top left). The picture fills the canvas, so
// each axis scales on its own. Pure, so that any canvas can be tried without a browser.
class CanvasPointerMapping {
public:
    CanvasPointerMapping(glm::dvec2 cssSize, glm::ivec2 renderPixels)
        : _cssSize(cssSize), _renderPixels(renderPixels) {}

    // A canvas of no size maps everything to the origin rather than dividing by zero.
    glm::vec2 FromCss(glm::dvec2 css) const {
        if (_cssSize.x <= 0.0 || _cssSize.y <= 0.0) {
            return {0.0f, 0.0f};
        }
        return {static_cast<float>(css.x * _renderPixels.x / _cssSize.x),
                static_cast<float>(css.y * _renderPixels.y / _cssSize.y)};
    }

private:
    glm::dvec2 _cssSize;
    glm::ivec2 _renderPixels;
};

} // namespace Platform
