#pragma once

#include "Platform/Render/PixelRect.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>

namespace Platform {

// Where a camera's picture goes: the screen's back buffer or a render texture's colour buffer.
// The headless backend keeps it in memory (CpuRenderSurface); the GL backend puts a framebuffer
// behind the same calls, so that read-back works the same on both.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Fills every pixel with `colour` (RGBA in 0..1).
    virtual void Clear(const glm::vec4& colour) = 0;
    // Fills each row with its colour of a vertical gradient from `top` at the top edge to `bottom`
    // at the bottom edge (VerticalGradient), as a sky is drawn.
    virtual void ClearVertical(const glm::vec4& top, const glm::vec4& bottom) = 0;
    // Copies `rect` (inside the surface) as RGBA8 rows from the top into `out`, which holds
    // exactly rect.Width * rect.Height * 4 bytes.
    virtual void Read(const PixelRect& rect, std::span<std::uint8_t> out) const = 0;
};

} // namespace Platform
