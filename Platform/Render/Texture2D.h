#pragma once

#include "Platform/Render/PixelRect.h"

#include <cstdint>
#include <filesystem>
#include <glm/ext/vector_uint4_sized.hpp>
#include <span>
#include <vector>

namespace Platform {

class RenderSurface;

// A picture in memory: RGBA8, x to the right and y downwards from the top-left pixel (the order of
// the screen's pixels and of PNG rows). What captures read back into and PNG files are made of.
class Texture2D {
public:
    // Transparent black. Raises std::invalid_argument unless both sides are in
    // 1..Screen::MaxDimension.
    Texture2D(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Raise std::out_of_range outside the picture.
    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::u8vec4& colour);
    // Every pixel, rows from the top, four bytes each.
    std::span<const std::uint8_t> Pixels() const { return _pixels; }

    // Copies `rect` of `source` (the screen's or a render texture's surface) to this picture with
    // its top-left corner at (destX, destY). Raises std::out_of_range when either end does not
    // hold the rectangle.
    void ReadPixels(const RenderSurface& source, const PixelRect& rect, int destX = 0, int destY = 0);

    std::vector<std::uint8_t> EncodePng() const;
    void WritePng(const std::filesystem::path& file) const;

private:
    std::size_t OffsetOf(int x, int y) const;

    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

} // namespace Platform
