/*
 * Builds a texture of signed distance fields for a font's glyphs and finds a glyph in it by
 * codepoint. From a font, the letters are chosen and sorted, their fields worked out, packed into
 * the smallest fitting texture and copied into its pixels; the other constructor takes a finished
 * atlas and only works out the texture coordinates. Lookup relies on the glyphs being in codepoint
 * order, and answers with the font's missing glyph for anything not held.
 */
#include "Platform/Ui/GlyphAtlas.h"

#include "Platform/Core/BackgroundTask.h"
#include "Platform/Core/GameError.h"
#include "Platform/Ui/Font.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The one place that compiles stb_rect_pack, private to this file.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace Platform::Ui {

namespace {

// A glyph on its way into the atlas, with the values to be copied there. The size of Texels is
// that of Values, and Draw relies on it.
struct Field {
    AtlasGlyph Glyph;
    Font::DistanceField Values;
};

struct TextureSize {
    int Width = 0;
    int Height = 0;
};

// Every letter of the interface's languages (Turkish, German, French, Spanish, Italian, Dutch,
// Polish, English) and their quotes and dashes, so that a new text needs no new atlas.
constexpr std::u32string_view LanguageLetters = U"ÇçĞğİıÖöŞşÜü"
                                                U"ÄäßẞÀàÂâÆæÉéÈèÊêËëÎîÏïÔôŒœÙùÛûŸÿ"
                                                U"ÁáÍíÑñÓóÚú¡¿ÌìÒò"
                                                U"Ĳĳ"
                                                U"ĄąĆćĘęŁłŃńŚśŹźŻż"
                                                U"«»„“”‘’‚–—…·€°×";

// The two control ranges of Unicode: below 0x20, and 0x7F to 0x9F. 0xA0, the no-break space, is
// already outside.
bool IsControl(char32_t codepoint) {
    return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
}

// Fills in all but the place in the texture and the coordinates, which TryPack and SetUv add once
// the packing is known.
Field FieldOf(const Font& font, char32_t codepoint, int glyph) {
    const Font::DistanceFieldSettings settings{.PixelsPerEm = GlyphAtlas::ReferenceSize,
                                               .Padding = GlyphAtlas::Padding,
                                               .OnEdge = GlyphAtlas::OnEdge,
                                               .ValuesPerPixel = GlyphAtlas::ValuesPerPixel};
    Field field{{}, font.GlyphDistanceField(glyph, settings)};
    AtlasGlyph& atlasGlyph = field.Glyph;
    atlasGlyph.Codepoint = codepoint;
    atlasGlyph.Glyph = glyph;
    atlasGlyph.Texels.Width = field.Values.Width;
    atlasGlyph.Texels.Height = field.Values.Height;
    atlasGlyph.Offset = {static_cast<float>(field.Values.OffsetX), static_cast<float>(field.Values.OffsetY)};
    // Font units to atlas pixels: in a font of 2048 units per em, an advance of 1024 becomes half
    // of ReferenceSize.
    const float pixelsPerUnit = GlyphAtlas::ReferenceSize / static_cast<float>(font.UnitsPerEm());
    atlasGlyph.Advance = static_cast<float>(font.Advance(glyph)) * pixelsPerUnit;
    return field;
}

bool HasTexels(const Field& field) {
    return field.Glyph.Texels.Width > 0 && field.Glyph.Texels.Height > 0;
}

// Places every field with texels in a `width` x `height` texture; false when they do not fit.
bool TryPack(std::vector<Field>& fields, int width, int height) {
    // Glyphs without texels, such as the space, take no room. Because they are skipped, a
    // rectangle's place in this list differs from its field's, so its id carries the field's
    // index.
    std::vector<stbrp_rect> rects;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (HasTexels(fields[i])) {
            rects.push_back(
                {static_cast<int>(i), fields[i].Glyph.Texels.Width, fields[i].Glyph.Texels.Height, 0, 0, 0});
        }
    }
    // One node for each column of width, the number with which stb_rect_pack can place rectangles
    // without rounding their widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    // Zero means that at least one rectangle found no place. The fields are written only after
    // success, so a failed try leaves them as they were for the next size.
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) {
        return false;
    }
    for (const stbrp_rect& rect : rects) {
        PixelRect& texels = fields[static_cast<std::size_t>(rect.id)].Glyph.Texels;
        texels.X = rect.x;
        texels.Y = rect.y;
    }
    return true;
}

// Printable ASCII and the languages' letters are taken without asking the font; the caller's extra
// codepoints only when they are no control characters and the font has a glyph for them.
std::vector<char32_t> LettersToHold(const Font& font, std::u32string_view codepoints) {
    std::vector<char32_t> letters;
    for (char32_t c = U' '; c <= U'~'; ++c) {
        letters.push_back(c);
    }
    letters.insert(letters.end(), LanguageLetters.begin(), LanguageLetters.end());
    for (const char32_t c : codepoints) {
        if (!IsControl(c) && font.GlyphIndex(c) != 0) {
            letters.push_back(c);
        }
    }
    // Find searches by halves and needs this order. Removing duplicates keeps a letter that is
    // both built in and asked for from taking room twice.
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

TextureSize Pack(std::vector<Field>& fields) {
    // Summed in 64 bits, and compared first to spare hopeless tries: for an area of 5000, 64 x 32
    // and 64 x 64 (4096) are passed over, and 128 x 64 (8192) is the first to be packed. Enough
    // area does not promise a fit, so the search may still go on to larger sizes.
    long long area = 0;
    for (const Field& field : fields) {
        area += static_cast<long long>(field.Glyph.Texels.Width) * field.Glyph.Texels.Height;
    }
    // The smallest power-of-two texture that holds them, square or twice as wide as tall.
    for (int side = 64; side <= GlyphAtlas::MaxDimension; side *= 2) {
        for (const int height : {side / 2, side}) {
            if (static_cast<long long>(side) * height >= area && TryPack(fields, side, height)) {
                return {side, height};
            }
        }
    }
    throw GameError("the glyph atlas needs more than " + std::to_string(GlyphAtlas::MaxDimension) + " x " +
                    std::to_string(GlyphAtlas::MaxDimension) + " texels for " +
                    std::to_string(fields.size()) + " glyphs");
}

// The coordinates run to the rectangle's outer edges, not to texel centres: X 32 and width 16 in a
// texture 128 wide give 0.25 to 0.375.
void SetUv(AtlasGlyph& glyph, glm::vec2 size) {
    glyph.UvMin = glm::vec2(static_cast<float>(glyph.Texels.X), static_cast<float>(glyph.Texels.Y)) / size;
    glyph.UvMax = glm::vec2(static_cast<float>(glyph.Texels.X + glyph.Texels.Width),
                            static_cast<float>(glyph.Texels.Y + glyph.Texels.Height)) /
                  size;
}

void SetUvs(std::vector<Field>& fields, TextureSize texture) {
    const glm::vec2 size{static_cast<float>(texture.Width), static_cast<float>(texture.Height)};
    for (Field& field : fields) {
        SetUv(field.Glyph, size);
    }
}

std::vector<std::uint8_t> Draw(const std::vector<Field>& fields, TextureSize texture) {
    // Texels that no glyph covers stay 0, the lowest value a field can have.
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(texture.Width) * static_cast<std::size_t>(texture.Height), 0);
    for (const Field& field : fields) {
        const PixelRect& texels = field.Glyph.Texels;
        for (int row = 0; row < texels.Height; ++row) {
            const auto source = field.Values.Values.begin() + static_cast<std::ptrdiff_t>(row) * texels.Width;
            // Rows are copied one at a time because the atlas is wider than the glyph: at X 10, Y
            // 3 in a texture 128 wide, row 2 begins at (3 + 2) * 128 + 10 = 650.
            const auto target =
                static_cast<std::size_t>(texels.Y + row) * static_cast<std::size_t>(texture.Width) +
                static_cast<std::size_t>(texels.X);
            std::copy(source, source + texels.Width, pixels.begin() + static_cast<std::ptrdiff_t>(target));
        }
    }
    return pixels;
}

// The font's missing glyph first, then the letters in codepoint order. A distance field is the
// costly part of the game's start (some 200 glyphs a face): they are worked out in a few slices
// at once where the build has threads; the font is only read, and each slice writes its own fields.
std::vector<Field> FieldsOf(const Font& font, const std::vector<char32_t>& letters) {
    // Sized in full before any slice starts, so that no slice makes the vector move while another
    // writes to it.
    std::vector<Field> fields(letters.size() + 1);
    const auto fill = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const char32_t letter = i == 0 ? 0 : letters[i - 1];
            fields[i] = FieldOf(font, letter, i == 0 ? 0 : font.GlyphIndex(letter));
        }
    };
    // Half of the hardware's threads, from 1 to 4. An unknown count is reported as 0 and gives 1.
    const std::size_t slices =
        BackgroundTask::Threaded ? std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4) : 1;
    std::vector<BackgroundTask> others;
    // Rounded up so that no field is left over: 201 fields in 4 slices make 51 each, starting at
    // 0, 51, 102 and 153, the last with 48. The calling thread works out the first slice itself.
    const std::size_t perSlice = (fields.size() + slices - 1) / slices;
    for (std::size_t begin = perSlice; begin < fields.size(); begin += perSlice) {
        const std::size_t end = std::min(begin + perSlice, fields.size());
        others.emplace_back([&fill, begin, end] { fill(begin, end); });
    }
    fill(0, std::min(perSlice, fields.size()));
    // The tasks refer to the local lambda and fields, so all of them must be done before the
    // function returns.
    for (BackgroundTask& other : others) {
        other.Wait();
    }
    return fields;
}

} // namespace

GlyphAtlas::GlyphAtlas(const Font& font, std::u32string_view codepoints) {
    const std::vector<char32_t> letters = LettersToHold(font, codepoints);
    std::vector<Field> fields = FieldsOf(font, letters);
    const TextureSize texture = Pack(fields);
    // Before the glyphs are copied out below, or the copies would lack their coordinates.
    SetUvs(fields, texture);
    _width = texture.Width;
    _height = texture.Height;
    _pixels = Draw(fields, texture);
    // The first field is the missing glyph. It is kept apart and left out of the searched list,
    // which the loop therefore starts from 1.
    _fallback = fields.front().Glyph;
    _glyphs.reserve(letters.size());
    for (std::size_t i = 1; i < fields.size(); ++i) {
        _glyphs.push_back(fields[i].Glyph);
    }
}

// Takes an atlas worked out earlier. The glyphs must come in ascending codepoint order for Find;
// coordinates they bring along are overwritten from their texel rectangles.
GlyphAtlas::GlyphAtlas(int width, int height, std::vector<std::uint8_t> pixels,
                       std::vector<AtlasGlyph> glyphs, AtlasGlyph fallback)
    : _width(width), _height(height), _pixels(std::move(pixels)), _glyphs(std::move(glyphs)),
      _fallback(fallback) {
    const glm::vec2 size{static_cast<float>(width), static_cast<float>(height)};
    for (AtlasGlyph& glyph : _glyphs) {
        SetUv(glyph, size);
    }
    SetUv(_fallback, size);
}

bool GlyphAtlas::Holds(char32_t codepoint) const {
    // Compares addresses, not contents: Find returns the fallback member itself when it has no
    // entry for the codepoint.
    return &Find(codepoint) != &_fallback;
}

const AtlasGlyph& GlyphAtlas::Find(char32_t codepoint) const {
    const auto found =
        std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                         [](const AtlasGlyph& glyph, char32_t c) { return glyph.Codepoint < c; });
    // The search stops at the first codepoint not below the one wanted, which may be a different
    // letter: with only B and D held, C lands on D and gets the fallback. The end is tested first,
    // since it cannot be read.
    return found != _glyphs.end() && found->Codepoint == codepoint ? *found : _fallback;
}

} // namespace Platform::Ui
