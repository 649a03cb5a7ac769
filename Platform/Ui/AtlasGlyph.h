#pragma once

#include "Platform/Render/PixelRect.h"

#include <glm/vec2.hpp>

namespace Platform::Ui {

// Where a letter lies in the glyph atlas and how to place its quad, in pixels of the atlas's
// reference size: a text of another size scales all of it by size / reference size.
struct AtlasGlyph {
    char32_t Codepoint = 0;
    // The font's glyph (0: its missing-glyph box).
    int Glyph = 0;
    // The glyph's field in the atlas, padding included; empty for a glyph with no outline.
    PixelRect Texels;
    // The same rectangle in texture coordinates (0..1, v downwards from the first row).
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{0.0f};
    // The quad's top-left corner from the pen on the baseline (y downwards).
    glm::vec2 Offset{0.0f};
    float Advance = 0.0f;
};

} // namespace Platform::Ui
