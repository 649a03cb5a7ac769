#pragma once

#include "Platform/Render/RenderSurface.h"

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>

namespace Platform {

// A surface in memory, as the headless backend draws: RGBA8, rows from the top. New pixels are
// transparent black, as a fresh GL texture's are.
//
// Nothing but a clear ever draws on it, so its whole picture is its last clear: it keeps that clear
// rather than its pixels, and a read works the pixels out. Every headless frame clears the screen,
// and filling a megabyte a frame made a debug build's scene tests spend most of their time there.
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
    // The colour of one row of the last clear, as bytes.
    std::array<std::uint8_t, 4> RowColour(int row) const;

    int _width = 0;
    int _height = 0;
    // The last clear: one colour, or a gradient from the top row's colour to the bottom row's.
    glm::vec4 _top{0.0f};
    glm::vec4 _bottom{0.0f};
    bool _vertical = false;
};

} // namespace Platform
