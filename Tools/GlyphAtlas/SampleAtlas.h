#pragma once

#include "Platform/Ui/GlyphAtlas.h"

#include <string_view>

// A few letters of a full atlas copied side by side into a small texture: a valid atlas file of a few
// kilobytes, the glyph atlas fuzzer's seed (`grove_glyph_atlas --sample`).
class SampleAtlas {
public:
    static constexpr int Width = 256;
    static constexpr int Height = 64;

    // Raises GameError when the letters do not fit one row of the texture.
    static Platform::Ui::GlyphAtlas Of(const Platform::Ui::GlyphAtlas& full, std::u32string_view letters);
};
