/*
 * A clear just stores its colours and a flag, and Read turns them into bytes through RowColour,
 * one colour for each row. Resize ends in a clear, so the constructor needs no other setup.
 */
#include "Platform/Render/CpuRenderSurface.h"

#include "Platform/Render/ColourByte.h"
#include "Platform/Render/PictureSize.h"
#include "Platform/Render/VerticalGradient.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

CpuRenderSurface::CpuRenderSurface(int width, int height) {
    Resize(width, height);
}

void CpuRenderSurface::Resize(int width, int height) {
    // Checked before anything is stored, so a refused size leaves the surface as it was.
    CheckPictureSize(width, height, "a render surface");
    _width = width;
    _height = height;
    Clear(glm::vec4(0.0f));
}

void CpuRenderSurface::Clear(const glm::vec4& colour) {
    _top = colour;
    _bottom = colour;
    _vertical = false;
}

void CpuRenderSurface::ClearVertical(const glm::vec4& top, const glm::vec4& bottom) {
    _top = top;
    _bottom = bottom;
    _vertical = true;
}

std::array<std::uint8_t, 4> CpuRenderSurface::RowColour(int row) const {
    // _bottom counts only for a gradient. The row is measured against the full height, so a
    // partial read matches the same rows of a whole one.
    const glm::vec4 colour = _vertical ? VerticalGradient(_top, _bottom, row, _height) : _top;
    return {ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z), ColourByte(colour.w)};
}

void CpuRenderSurface::Read(const PixelRect& rect, std::span<std::uint8_t> out) const {
    if (!rect.FitsIn(_width, _height)) {
        throw std::out_of_range("the pixels to read lie outside the surface");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
    // Rows are packed without padding: a rectangle 2 wide and 3 high needs exactly 24 bytes, and
    // its last row starts at byte 16.
    if (out.size() != rowBytes * static_cast<std::size_t>(rect.Height)) {
        throw std::invalid_argument("the buffer for read pixels has the wrong size");
    }
    for (int row = 0; row < rect.Height; ++row) {
        const std::array<std::uint8_t, 4> bytes = RowColour(rect.Y + row);
        const auto first =
            out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes);
        for (std::size_t pixel = 0; pixel < rowBytes; pixel += 4) {
            std::copy(bytes.begin(), bytes.end(), first + static_cast<std::ptrdiff_t>(pixel));
        }
    }
}

} // namespace Platform
