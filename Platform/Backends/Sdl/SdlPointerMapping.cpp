/*
 * Scales each axis by turning a position into a fraction of its own space and multiplying that by
 * the size of the target space.
 */
#include "Platform/Backends/Sdl/SdlPointerMapping.h"

namespace Platform {

namespace {

float Ratio(float part, float whole) {
    return whole > 0.0f ? part / whole : 0.0f;
}

glm::vec2 Ratio(glm::vec2 part, glm::vec2 whole) {
    return {Ratio(part.x, whole.x), Ratio(part.y, whole.y)};
}

} // namespace

SdlPointerMapping::SdlPointerMapping(glm::ivec2 windowPoints, glm::ivec2 drawablePixels,
                                     glm::ivec2 renderPixels)
    : _windowPoints(windowPoints), _drawablePixels(drawablePixels), _renderPixels(renderPixels) {}

glm::vec2 SdlPointerMapping::DrawableFromWindowPoints(glm::vec2 points) const {
    return Ratio(points, _windowPoints) * _drawablePixels;
}

glm::vec2 SdlPointerMapping::FromWindowPoints(glm::vec2 points) const {
    // With 800 window points, 1600 drawable pixels and 400 render pixels across, x = 200 becomes
    // 400 in the drawable, a quarter, and so 100.
    return Ratio(DrawableFromWindowPoints(points), _drawablePixels) * _renderPixels;
}

glm::vec2 SdlPointerMapping::FromFinger(glm::vec2 fraction) const {
    return Ratio(fraction * _drawablePixels, _drawablePixels) * _renderPixels;
}

} // namespace Platform
