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
    CheckPictureSize(width, height, "a render surface");
    _width = width;
    _height = height;
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void CpuRenderSurface::Clear(const glm::vec4& colour) {
    const std::uint8_t bytes[4] = {ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z),
                                   ColourByte(colour.w)};
    // Every headless frame clears the whole screen: copy the filled part onto the rest, doubling,
    // rather than pixel by pixel, which a debug build makes slow.
    std::uint8_t* const pixels = _pixels.data();
    std::copy(bytes, bytes + 4, pixels);
    for (std::size_t filled = 4; filled < _pixels.size();) {
        const std::size_t copied = std::min(filled, _pixels.size() - filled);
        std::copy(pixels, pixels + copied, pixels + filled);
        filled += copied;
    }
}

void CpuRenderSurface::ClearVertical(const glm::vec4& top, const glm::vec4& bottom) {
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
    for (int row = 0; row < _height; ++row) {
        const glm::vec4 colour = VerticalGradient(top, bottom, row, _height);
        const std::uint8_t bytes[4] = {ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z),
                                       ColourByte(colour.w)};
        std::uint8_t* const first = _pixels.data() + static_cast<std::size_t>(row) * rowBytes;
        for (std::size_t pixel = 0; pixel < rowBytes; pixel += 4) {
            std::copy(bytes, bytes + 4, first + pixel);
        }
    }
}

void CpuRenderSurface::Read(const PixelRect& rect, std::span<std::uint8_t> out) const {
    if (!rect.FitsIn(_width, _height)) {
        throw std::out_of_range("the pixels to read lie outside the surface");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
    if (out.size() != rowBytes * static_cast<std::size_t>(rect.Height)) {
        throw std::invalid_argument("the buffer for read pixels has the wrong size");
    }
    for (int row = 0; row < rect.Height; ++row) {
        const std::size_t from = (static_cast<std::size_t>(rect.Y + row) * static_cast<std::size_t>(_width) +
                                  static_cast<std::size_t>(rect.X)) *
                                 4;
        std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes));
    }
}

} // namespace Platform
