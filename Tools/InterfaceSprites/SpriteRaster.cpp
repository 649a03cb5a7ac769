/*
 * Turns a colour function into RGBA bytes and gives the distance to a rounded box, from which such
 * functions shape their edges.
 */
#include "Tools/InterfaceSprites/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace SpriteRaster {

namespace {

constexpr int Subsamples = 4;

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::vector<std::uint8_t> Rasterise(int width, int height, const std::function<Colour(float, float)>& shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Subsamples; ++sy) {
                for (int sx = 0; sx < Subsamples; ++sx) {
                    const Colour c =
                        shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Subsamples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Subsamples);
                    r += c.R * c.A;
                    g += c.G * c.A;
                    b += c.B * c.A;
                    a += c.A;
                }
            }
            const float n = Subsamples * Subsamples;
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            // Divided by the summed alpha, not the sample count, to undo the premultiplying. With
            // 8 of 16 samples opaque white, red is 8 / 8, or 255, and alpha 8 / 16, or 128. A
            // pixel with no coverage becomes all zeros.
            rgba[at] = Byte(a > 0 ? r / a : 0);
            rgba[at + 1] = Byte(a > 0 ? g / a : 0);
            rgba[at + 2] = Byte(a > 0 ? b / a : 0);
            rgba[at + 3] = Byte(a / n);
        }
    }
    return rgba;
}

// Measures from the box shrunk by the radius on each side, so the radius may be at most half the
// shorter side. For a box from 0 to 10 with radius 2, the point (5, 1) is 1 from the shrunk box
// and gives -1; (5, 4) lies within it and gives -4, from the nearest edge.
float RoundedBoxDistance(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    const float outside = std::hypot(x - cx, y - cy);
    if (outside > 0.0f) {
        return outside - radius;
    }
    return -std::min({x - left, right - x, y - top, bottom - y});
}

} // namespace SpriteRaster
