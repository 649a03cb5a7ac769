#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Ui {

// The faces the interface is set in.
enum class FontFace { Regular, Bold };

// A TrueType font's metrics, read with stb_truetype: glyph indices, advances, kerning and glyph
// boxes, in the font's own units (y upwards from the baseline). Immutable once loaded.
class Font {
public:
    // Reads the file; raises GameError naming the path when it is missing or not a font.
    explicit Font(std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The shared DejaVu Sans of that face, loaded on first use; fonts are read-only, so every
    // scene may share them. Raises GameError (and tries again next time) when the file is missing.
    static const Font& Shared(FontFace face);
    // Where DejaVu Sans lives: the fonts-dejavu-core package's folder, in the browser Assets/Fonts.
    static std::string PathOf(FontFace face);

    const std::string& Path() const { return _path; }
    // The file's size and a 64-bit FNV-1a hash of its bytes: what tells one version of the font
    // from another (a glyph atlas made from another version would not match its metrics).
    std::size_t FileSize() const;
    std::uint64_t Fingerprint() const { return _fingerprint; }

    struct GlyphBox {
        int X0 = 0;
        int Y0 = 0;
        int X1 = 0;
        int Y1 = 0;
    };

    int UnitsPerEm() const { return _unitsPerEm; }
    int Ascent() const { return _ascent; }
    // Negative: below the baseline.
    int Descent() const { return _descent; }
    int LineGap() const { return _lineGap; }
    // 0 (the missing glyph) for a codepoint the font lacks.
    int GlyphIndex(char32_t codepoint) const;
    int Advance(int glyph) const;
    int Kerning(int left, int right) const;
    // Empty (all zero) for a glyph with no outline, such as a space.
    GlyphBox Box(int glyph) const;

    // A glyph's signed distance field: one byte a pixel, rows from the top, `OnEdge` on the
    // outline, more inside and less outside. The offset places its top-left pixel from the pen on
    // the baseline (y downwards).
    struct DistanceField {
        int Width = 0;
        int Height = 0;
        int OffsetX = 0;
        int OffsetY = 0;
        std::vector<std::uint8_t> Values;
    };
    struct DistanceFieldSettings {
        float PixelsPerEm = 48.0f;
        // Pixels of field around the outline.
        int Padding = 6;
        std::uint8_t OnEdge = 128;
        // How much the value changes for a pixel of distance.
        float ValuesPerPixel = 21.0f;
    };
    // Empty (no pixels) for a glyph with no outline.
    DistanceField GlyphDistanceField(int glyph, const DistanceFieldSettings& settings) const;

private:
    struct Info;

    std::string _path;
    std::unique_ptr<Info> _info;
    int _unitsPerEm = 0;
    int _ascent = 0;
    int _descent = 0;
    int _lineGap = 0;
    std::uint64_t _fingerprint = 0;
};

} // namespace Platform::Ui
