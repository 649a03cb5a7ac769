/*
 * Builds a small atlas from a full one by copying the fallback glyph and the wanted letters side
 * by side into a single row. A pen position, passed from copy to copy, marks the next free column.
 */
#include "Tools/GlyphAtlas/SampleAtlas.h"

#include "Platform/Core/GameError.h"

#include <algorithm>
#include <vector>

using Platform::Ui::AtlasGlyph;
using Platform::Ui::GlyphAtlas;

namespace {

// Copies the glyph's texels to the pen's place on the one row and moves the pen past them.
AtlasGlyph CopyAt(const GlyphAtlas& full, AtlasGlyph glyph, int& pen, std::vector<std::uint8_t>& texels) {
    const Platform::PixelRect from = glyph.Texels;
    // Checked before any texel is written: with the pen at 30, a glyph may be at most Width - 30
    // wide.
    if (from.Height > SampleAtlas::Height || from.Width > SampleAtlas::Width - pen) {
        throw Platform::GameError("the sample's letters do not fit its texture");
    }
    for (int y = 0; y < from.Height; ++y) {
        const auto row = full.Pixels().subspan(static_cast<std::size_t>((from.Y + y) * full.Width() + from.X),
                                               static_cast<std::size_t>(from.Width));
        std::copy(row.begin(), row.end(), texels.begin() + y * SampleAtlas::Width + pen);
    }
    // Only the place in the texture changes; the glyph's other values stay as in the full atlas.
    glyph.Texels = {pen, 0, from.Width, from.Height};
    pen += from.Width;
    return glyph;
}

} // namespace

GlyphAtlas SampleAtlas::Of(const GlyphAtlas& full, std::u32string_view letters) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(Width) * Height, 0);
    int pen = 0;
    const AtlasGlyph fallback = CopyAt(full, full.Fallback(), pen, texels);
    std::u32string sorted(letters);
    std::sort(sorted.begin(), sorted.end());
    // unique drops only neighbouring repeats, hence the sort: "abca" becomes "aabc", then "abc",
    // and each letter takes room once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<AtlasGlyph> glyphs;
    for (const char32_t letter : sorted) {
        // Letters that the full atlas lacks are left out and take no room.
        if (full.Holds(letter)) {
            glyphs.push_back(CopyAt(full, full.Find(letter), pen, texels));
        }
    }
    return {Width, Height, std::move(texels), std::move(glyphs), fallback};
}
