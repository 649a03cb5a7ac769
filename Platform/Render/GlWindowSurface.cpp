/*
 * Presents framebuffer 0 as a surface by forwarding to the shared framebuffer helpers, with the
 * stored size for the gradient and for reading rows.
 */
#include "Platform/Render/GlWindowSurface.h"

#include "Platform/Render/GlFramebufferPixels.h"

namespace Platform {

void GlWindowSurface::Clear(const glm::vec4& colour) {
    ClearFramebuffer(0, colour);
}

void GlWindowSurface::ClearVertical(const glm::vec4& top, const glm::vec4& bottom) {
    ClearFramebufferVertical(0, _size, top, bottom);
}

void GlWindowSurface::Read(const PixelRect& rect, std::span<std::uint8_t> out) const {
    ReadFramebufferRows(0, _size, rect, out);
}

} // namespace Platform
