#pragma once

#include "Platform/Render/RenderSurface.h"

#include <cstdint>
#include <vector>

namespace Platform {

// A surface in memory, as the headless backend draws: RGBA8, rows from the top. New pixels are
// transparent black, as a fresh GL texture's are.
class CpuRenderSurface : public RenderSurface {
public:
    // Raises std::invalid_argument unless both are in 1..Screen::MaxDimension.
    CpuRenderSurface(int width, int height);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Clear(const glm::vec4& colour) override;
    void ClearVertical(const glm::vec4& top, const glm::vec4& bottom) override;
    void Read(const PixelRect& rect, std::span<std::uint8_t> out) const override;
    // Takes a new size; the pixels become transparent black.
    void Resize(int width, int height);

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

} // namespace Platform
