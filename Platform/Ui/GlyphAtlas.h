#pragma once

#include "Platform/Ui/AtlasGlyph.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Ui {

class Font;

// One single-channel texture of signed distance fields of a font's letters, drawn at one reference
// size, so that the same texels stay sharp from small labels to large titles. Holds printable
// ASCII, every letter of the interface's languages with their quotes, dashes and the ellipsis, and
// the letters it is given; the same font and letters give the same bytes.
class GlyphAtlas {
public:
    static constexpr float ReferenceSize = 48.0f;
    static constexpr int Padding = 6;
    // The field's value on the outline; more is inside.
    static constexpr std::uint8_t OnEdge = 128;
    // The field falls from the edge to zero across the padding.
    static constexpr float ValuesPerPixel = static_cast<float>(OnEdge) / static_cast<float>(Padding);
    static constexpr int MaxDimension = 4096;

    // Control characters among `codepoints` are left out, and letters the font lacks are drawn
    // with its missing glyph. Raises GameError when the letters do not fit MaxDimension.
    GlyphAtlas(const Font& font, std::u32string_view codepoints);
    // An atlas made before and read back (GlyphAtlasFile), whose parts the caller has checked:
    // `glyphs` sorted by codepoint, every rectangle inside the texture. The UVs are worked out here.
    GlyphAtlas(int width, int height, std::vector<std::uint8_t> pixels, std::vector<AtlasGlyph> glyphs,
               AtlasGlyph fallback);

    // Powers of two.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // One byte a texel, rows from the top.
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // Sorted by codepoint.
    std::span<const AtlasGlyph> Glyphs() const { return _glyphs; }
    // The font's missing-glyph box.
    const AtlasGlyph& Fallback() const { return _fallback; }

    // Whether the letter has its own glyph here.
    bool Holds(char32_t codepoint) const;
    // The letter's glyph, or the fallback; allocates nothing.
    const AtlasGlyph& Find(char32_t codepoint) const;
    // What the reference metrics are multiplied by for a text of `size` pixels to the em.
    static float ScaleFor(float size) { return size / ReferenceSize; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::vector<AtlasGlyph> _glyphs;
    AtlasGlyph _fallback;
};

} // namespace Platform::Ui
