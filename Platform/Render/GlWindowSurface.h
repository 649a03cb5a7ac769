#pragma once

#include "Platform/Render/RenderSurface.h"

#include <glm/vec2.hpp>

namespace Platform {

// The window's framebuffer (0) of a given size as a surface, so that it is read back like any
// other picture. Needs a current GL ES 3.0 context.
class GlWindowSurface : public RenderSurface {
public:
    explicit GlWindowSurface(glm::ivec2 size) : _size(size) {}

    int Width() const override { return _size.x; }
    int Height() const override { return _size.y; }
    void Clear(const glm::vec4& colour) override;
    void ClearVertical(const glm::vec4& top, const glm::vec4& bottom) override;
    void Read(const PixelRect& rect, std::span<std::uint8_t> out) const override;

private:
    glm::ivec2 _size;
};

} // namespace Platform
