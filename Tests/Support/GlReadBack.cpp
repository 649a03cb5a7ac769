/*
 * Copies the bound read framebuffer into a texture, turning GL's bottom-up rows into top-down
 * ones.
 */
#include "Tests/Support/GlReadBack.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <vector>

namespace GroveTests {

Platform::Texture2D ReadFramebuffer(glm::ivec2 size) {
    // Four bytes per RGBA pixel make each row a multiple of 4, so the pack alignment below adds no
    // padding.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    Platform::Texture2D picture(size.x, size.y);
    // With a height of 960, y = 0 takes GL row 959.
    for (int y = 0; y < size.y; ++y) {
        // GL's first row is the bottom one.
        const std::size_t row = static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x);
        for (int x = 0; x < size.x; ++x) {
            const std::uint8_t* p = &rows[(row + static_cast<std::size_t>(x)) * 4];
            picture.SetPixel(x, y, {p[0], p[1], p[2], p[3]});
        }
    }
    return picture;
}

} // namespace GroveTests
