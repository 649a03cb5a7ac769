/*
 * Clears and reads framebuffers with direct GL calls, for callers that count rows from the top
 * while GL counts them from the bottom. The plain clear resets the scissor and write masks itself,
 * and the gradient clear builds on it before painting scissored rows over the result. The read
 * checks its arguments before touching GL, waits for pending commands, reads bottom-up rows and
 * then flips them in place.
 */
#include "Platform/Render/GlFramebufferPixels.h"

#include "Platform/Render/VerticalGradient.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

GLuint Bound(GLenum binding) {
    GLint framebuffer = 0;
    glGetIntegerv(binding, &framebuffer);
    return static_cast<GLuint>(framebuffer);
}

// Swaps rows from both ends towards the middle, so no second buffer is needed. With 5 rows it
// swaps 0 with 4 and 1 with 3, and row 2 stays where it is.
void FlipRows(std::span<std::uint8_t> rows, std::size_t rowBytes) {
    const std::size_t count = rows.size() / rowBytes;
    for (std::size_t top = 0, bottom = count - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         rows.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         rows.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    }
}

} // namespace

void ClearFramebuffer(GLuint framebuffer, const glm::vec4& colour) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // glClear obeys the scissor and the write masks, so leftovers from earlier drawing would leave
    // parts of the buffers uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClearDepthf(1.0f);
    // Clearing a depth buffer that a framebuffer does not have does nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ClearFramebufferVertical(GLuint framebuffer, glm::ivec2 size, const glm::vec4& top,
                              const glm::vec4& bottom) {
    // Besides binding the framebuffer, this clears the depth once and opens the masks. The row
    // clears below then touch colour alone.
    ClearFramebuffer(framebuffer, top);
    glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < size.y; ++row) {
        const glm::vec4 colour = VerticalGradient(top, bottom, row, size.y);
        // GL's rows run from the bottom.
        glScissor(0, size.y - 1 - row, size.x, 1);
        glClearColor(colour.x, colour.y, colour.z, colour.w);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void ReadFramebufferRows(GLuint framebuffer, glm::ivec2 size, const PixelRect& rect,
                         std::span<std::uint8_t> out) {
    if (!rect.FitsIn(size.x, size.y)) {
        throw std::out_of_range("the pixels to read lie outside the surface");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
    if (out.size() != rowBytes * static_cast<std::size_t>(rect.Height)) {
        throw std::invalid_argument("the buffer for read pixels has the wrong size");
    }
    // A read must see every command before it; Mesa's llvmpipe (22.3) may otherwise hand back a
    // framebuffer's pixels before a clear of it, made while it was bound for drawing only, has landed.
    glFinish();
    const GLuint previous = Bound(GL_READ_FRAMEBUFFER_BINDING);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL wants the bottom edge of the rectangle: with a height of 100, Y 10 and Height 20 it reads
    // from row 70. RGBA rows are multiples of 4 bytes, so the pack alignment adds no padding.
    glReadPixels(rect.X, size.y - rect.Y - rect.Height, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                 out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
    FlipRows(out, rowBytes);
}

} // namespace Platform
