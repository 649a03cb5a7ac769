#pragma once

#include "Platform/Render/PixelRect.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>

namespace Platform {

// Fills the colour (and the depth buffer, where it has one) of `framebuffer` with `colour`, whatever
// scissor or write masks the drawing left set, and leaves it bound for drawing (a camera's clear
// asks no state of GL, which a web build's GL makes slow).
void ClearFramebuffer(GLuint framebuffer, const glm::vec4& colour);
// The same with a vertical gradient (VerticalGradient) over the `size` of `framebuffer`, one
// scissored clear a row: for a surface cleared outside a camera's pass, where no program is at hand.
void ClearFramebufferVertical(GLuint framebuffer, glm::ivec2 size, const glm::vec4& top,
                              const glm::vec4& bottom);

// Copies `rect` (x right, y down from the top-left pixel) of the colour buffer of `framebuffer`,
// whose size is `size`, as RGBA8 rows from the top into `out` (GL's rows run from the bottom).
// Raises std::out_of_range for a rectangle outside the framebuffer and std::invalid_argument for an
// `out` of another size than rect.Width * rect.Height * 4 bytes. The framebuffer bound for reading
// stays bound.
void ReadFramebufferRows(GLuint framebuffer, glm::ivec2 size, const PixelRect& rect,
                         std::span<std::uint8_t> out);

} // namespace Platform
