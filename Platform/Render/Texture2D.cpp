/*
 * Holds a picture as one block of RGBA bytes, fills it pixel by pixel or from a render surface,
 * and hands the block to PngWriter for encoding. Pixel access and surface copies both find their
 * place through OffsetOf, which fixes the layout: rows from the top, with no padding between them.
 */
#include "Platform/Render/Texture2D.h"

#include "Platform/Render/PictureSize.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/RenderSurface.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {

Texture2D::Texture2D(int width, int height) : _width(width), _height(height) {
    // Must come before the multiplication, where a negative side cast to std::size_t would become
    // a huge count.
    CheckPictureSize(width, height, "a picture");
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// Gives the index of a pixel's first byte. In a picture 4 pixels wide, (1, 2) lies at (2 * 4 + 1)
// * 4 = 36.
std::size_t Texture2D::OffsetOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside the picture");
    }
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
}

glm::u8vec4 Texture2D::GetPixel(int x, int y) const {
    const std::size_t at = OffsetOf(x, y);
    return {_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
}

void Texture2D::SetPixel(int x, int y, const glm::u8vec4& colour) {
    const std::size_t at = OffsetOf(x, y);
    _pixels[at] = colour.x;
    _pixels[at + 1] = colour.y;
    _pixels[at + 2] = colour.z;
    _pixels[at + 3] = colour.w;
}

void Texture2D::ReadPixels(const RenderSurface& source, const PixelRect& rect, int destX, int destY) {
    const PixelRect destination{destX, destY, rect.Width, rect.Height};
    // Both ends are checked before any copying, so a refused read leaves the picture unchanged.
    // FitsIn refuses an empty rectangle too.
    if (!rect.FitsIn(source.Width(), source.Height()) || !destination.FitsIn(_width, _height)) {
        throw std::out_of_range("the pixels to read do not fit the surface or the picture");
    }
    // The surface delivers rows of rect.Width pixels packed together, while rows here are _width
    // pixels long, so the pixels pass through a buffer and are placed row by row.
    std::vector<std::uint8_t> read(static_cast<std::size_t>(rect.Width) *
                                   static_cast<std::size_t>(rect.Height) * 4);
    source.Read(rect, read);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
    for (int row = 0; row < rect.Height; ++row) {
        std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes),
                    rowBytes, _pixels.begin() + static_cast<std::ptrdiff_t>(OffsetOf(destX, destY + row)));
    }
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    return PngWriter::Encode(_width, _height, _pixels);
}

void Texture2D::WritePng(const std::filesystem::path& file) const {
    PngWriter::Write(file, _width, _height, _pixels);
}

} // namespace Platform
