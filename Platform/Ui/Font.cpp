/*
 * Loads a TrueType file into memory and answers metric and distance field queries through
 * stb_truetype. The constructor does all the reading and checking and raises GameError on failure,
 * so an existing Font has a usable face and an em of at least one unit. The queries are const and
 * work on the bytes held in Info. Shared keeps one lazily loaded instance per face for the whole
 * process.
 */
#include "Platform/Ui/Font.h"

#include "Platform/Core/GameError.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The one place that compiles stb_truetype, private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Platform::Ui {

// Face keeps a pointer into Data, so the bytes must stay unchanged and in place for as long as the
// face is used.
struct Font::Info {
    std::vector<unsigned char> Data;
    stbtt_fontinfo Face{};
};

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw GameError("cannot open the font " + path +
                        " (DejaVu Sans comes with the fonts-dejavu-core package: run scripts/setup)");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint64_t Fnv1a(const std::vector<unsigned char>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

} // namespace

Font::Font(std::string path) : _path(std::move(path)), _info(std::make_unique<Info>()) {
    _info->Data = ReadFile(_path);
    // An empty file is ruled out first, as stb_truetype reads the header without being told a
    // length. Index 0 picks the first font of a collection.
    const int offset = _info->Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_info->Data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&_info->Face, _info->Data.data(), offset) == 0) {
        throw GameError("the font " + _path + " is not a TrueType font");
    }
    stbtt_GetFontVMetrics(&_info->Face, &_ascent, &_descent, &_lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info->Face, 1.0f);
    // An em of no units (0 in the font's header) would divide every text size by zero.
    const float units = 1.0f / scale + 0.5f;
    // An em of 2048 units gives a scale of 1/2048 and units of 2048.5, which the cast below cuts
    // to 2048; the added half makes up for rounding errors. An em of 0 gives an infinite scale and
    // units of 0.5, refused here. The negated comparisons also catch NaN.
    if (!(scale > 0.0f) || !(units >= 1.0f)) {
        throw GameError("the font " + _path + " gives no size to its em");
    }
    _unitsPerEm = static_cast<int>(units);
    _fingerprint = Fnv1a(_info->Data);
}

// Defined here because the unique_ptr can only delete Info where the type is complete.
Font::~Font() = default;

std::size_t Font::FileSize() const {
    return _info->Data.size();
}

std::string Font::PathOf(FontFace face) {
    const std::string name = face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
#ifdef __EMSCRIPTEN__
    // The page's data file brings the font under the assets; the build for Node reads the system's.
    const std::string preloaded = "/Assets/Fonts/" + name;
    if (std::filesystem::exists(preloaded)) {
        return preloaded;
    }
#endif
    return "/usr/share/fonts/truetype/dejavu/" + name;
}

// Each face has its own static, so using the regular one does not need the bold file. A
// constructor that throws leaves its static uninitialised, and the next call tries again.
const Font& Font::Shared(FontFace face) {
    if (face == FontFace::Bold) {
        static const Font bold(PathOf(FontFace::Bold));
        return bold;
    }
    static const Font regular(PathOf(FontFace::Regular));
    return regular;
}

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_info->Face, static_cast<int>(codepoint));
}

int Font::Advance(int glyph) const {
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&_info->Face, glyph, &advance, &leftBearing);
    return advance;
}

int Font::Kerning(int left, int right) const {
    return stbtt_GetGlyphKernAdvance(&_info->Face, left, right);
}

Font::GlyphBox Font::Box(int glyph) const {
    GlyphBox box;
    // stb_truetype returns 0 when the glyph has no outline data, and the box is then returned as
    // all zeros.
    if (stbtt_GetGlyphBox(&_info->Face, glyph, &box.X0, &box.Y0, &box.X1, &box.Y1) == 0) {
        return {};
    }
    return box;
}

Font::DistanceField Font::GlyphDistanceField(int glyph, const DistanceFieldSettings& settings) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info->Face, settings.PixelsPerEm);
    DistanceField field;
    unsigned char* values = stbtt_GetGlyphSDF(&_info->Face, scale, glyph, settings.Padding, settings.OnEdge,
                                              settings.ValuesPerPixel, &field.Width, &field.Height,
                                              &field.OffsetX, &field.OffsetY);
    if (values == nullptr) {
        return {};
    }
    // The buffer belongs to stb_truetype, so the pixels are copied into the vector before it is
    // freed.
    const auto count = static_cast<std::size_t>(field.Width) * static_cast<std::size_t>(field.Height);
    field.Values.assign(values, values + count);
    stbtt_FreeSDF(values, nullptr);
    return field;
}

} // namespace Platform::Ui
