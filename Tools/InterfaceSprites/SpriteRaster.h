#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// What every interface sprite is drawn with: a colour function rasterised with supersampling, and
// the rounded box most of them are made of.
namespace SpriteRaster {

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
    float R, G, B, A;
};

// `shade(x, y)` gives the colour at a point of the picture in pixels; it is sampled at 4 x 4
// points of every pixel and averaged premultiplied, so that edges do not darken. Returns
// straight-alpha RGBA bytes, rows from the top.
std::vector<std::uint8_t> Rasterise(int width, int height, const std::function<Colour(float, float)>& shade);

// Signed distance to a rounded box: negative inside.
float RoundedBoxDistance(float x, float y, float left, float top, float right, float bottom, float radius);

} // namespace SpriteRaster
