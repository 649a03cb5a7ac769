#pragma once

#include "Platform/Ui/LaidOutGlyph.h"
#include "Platform/Ui/TextStyle.h"

#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

namespace Platform::Ui {

class Font;

// Lines and glyphs of a text set in a box with a font's real metrics, kerning applied.
//
// Line feeds end lines. With wrapping, a line that would grow wider than the box breaks after its
// last space (the spaces there hang past the edge and take no room) or after the last hyphen
// inside a word, but never before a closing
// mark such as ":" or "!", which stays with the word before it; a word wider than the box breaks
// between letters. Alignment places each line by its width without the spaces it ends in.
class TextLayout {
public:
    struct Line {
        std::size_t FirstGlyph = 0;
        std::size_t GlyphCount = 0;
        // Without the spaces it ends in.
        float Width = 0.0f;
        float Baseline = 0.0f;
    };

    // Lays out `codepoints` in a box of `boxSize` units; keeps its buffers for the next time.
    void Build(const Font& font, std::u32string_view codepoints, const TextStyle& style, glm::vec2 boxSize);

    std::span<const LaidOutGlyph> Glyphs() const { return _glyphs; }
    std::span<const Line> Lines() const { return _lines; }
    float LineHeight() const { return _lineHeight; }
    // The width of the widest line and the height of all lines: what the text needs.
    glm::vec2 Size() const { return _size; }

private:
    struct Span {
        std::size_t Begin;
        std::size_t End;
    };

    void BreakLines(const Font& font, std::u32string_view codepoints, float scale, float maxWidth);
    void BreakParagraph(const Font& font, std::u32string_view codepoints, Span paragraph, float scale,
                        float maxWidth);
    // The pen's advance over `span`, kerning within it applied.
    float Measure(const Font& font, Span span, float scale) const;
    void Place(const Font& font, std::u32string_view codepoints, const TextStyle& style, float scale,
               glm::vec2 boxSize);

    std::vector<int> _glyphIndices;
    std::vector<Span> _spans;
    std::vector<LaidOutGlyph> _glyphs;
    std::vector<Line> _lines;
    float _lineHeight = 0.0f;
    glm::vec2 _size{0.0f};
};

} // namespace Platform::Ui
