#pragma once

#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Platform::Ui {

// A glyph atlas made ahead of time (`make assets`) and shipped with the assets, so that a start
// reads it instead of working out some 400 distance fields. The file names the font it was made
// from (its size and hash): an atlas of another version of the font, whose glyphs and metrics may
// differ, is refused, and the game builds its own. Little-endian: a header, the fallback and each
// glyph (codepoint, glyph, texels, offset, advance), then the texels, one byte each, as each
// texel's difference from the one above it (which the download's gzip packs far better).
class GlyphAtlasFile {
public:
    // Where a face's atlas lies under the asset folder: Fonts/DejaVuSans.glyphs and
    // Fonts/DejaVuSans-Bold.glyphs.
    static std::filesystem::path PathIn(const std::filesystem::path& assets, FontFace face);

    static std::vector<std::uint8_t> Encode(const GlyphAtlas& atlas, const Font& font);
    // Raises GameError saying what is wrong: not such a file, cut short or too long, made from
    // another font or with other settings, a glyph outside the texture or out of order.
    static GlyphAtlas Decode(std::span<const std::uint8_t> bytes, const Font& font);

    // Decode of the file's bytes; raises GameError naming the file (missing, unreadable, refused).
    static GlyphAtlas Read(const std::filesystem::path& file, const Font& font);
    // Through a temporary file renamed over it; raises GameError naming the file and why.
    static void Write(const std::filesystem::path& file, const GlyphAtlas& atlas, const Font& font);

    // The largest file read: the largest texture and a glyph for every codepoint of the font's table.
    static constexpr std::uintmax_t MaxFileBytes =
        static_cast<std::uintmax_t>(GlyphAtlas::MaxDimension) * GlyphAtlas::MaxDimension + (1u << 20);
};

} // namespace Platform::Ui
