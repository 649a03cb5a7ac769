/*
 * Turns codepoints into positioned glyphs in two passes. The first cuts the text into spans at
 * line feeds and, when wrapping, where a line would outgrow the box; the second aligns those spans
 * and gives each codepoint a glyph on its baseline. Both passes measure through the glyph indices
 * looked up beforehand, so the lookup has to run first. Spans, glyph indices and codepoints share
 * the same positions.
 */
#include "Platform/Ui/TextLayout.h"

#include "Platform/Ui/Font.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace Platform::Ui {

namespace {

// Only U+0020 counts, so a no-break space offers no place to break and is not trimmed from a
// line's end.
bool IsSpace(char32_t codepoint) {
    return codepoint == U' ';
}

// Marks that close what stands before them: a line never starts with one, even after a space
// (French writes "Bon retour !", the reward texts "Gold : 12K").
bool ClosesThePhrase(char32_t codepoint) {
    constexpr std::u32string_view Closers = U":;!?,.)]}%\u00BB\u203A";
    return Closers.find(codepoint) != std::u32string_view::npos;
}

// A hair of slack, so that a line that fits exactly is not broken by rounding.
constexpr float Slack = 1e-3f;

} // namespace

void TextLayout::Build(const Font& font, std::u32string_view codepoints, const TextStyle& style,
                       glm::vec2 boxSize) {
    _spans.clear();
    _glyphs.clear();
    _lines.clear();
    _size = glm::vec2(0.0f);
    // Font units to interface units: with 2000 units to the em and a size of 40, one unit is 0.02.
    const float scale = style.Size / static_cast<float>(font.UnitsPerEm());
    _lineHeight = static_cast<float>(font.Ascent() - font.Descent() + font.LineGap()) * scale;
    // Against an infinite width no line overflows, so unwrapped text takes the same path and ends
    // lines at line feeds alone.
    const float maxWidth = style.Wrap ? boxSize.x : std::numeric_limits<float>::infinity();
    _glyphIndices.resize(codepoints.size());
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        _glyphIndices[i] = font.GlyphIndex(codepoints[i]);
    }
    BreakLines(font, codepoints, scale, maxWidth);
    Place(font, codepoints, style, scale, boxSize);
}

// The first glyph gets no kerning against the one before the span, since that one stands on
// another line. An empty span measures 0.
float TextLayout::Measure(const Font& font, Span span, float scale) const {
    float pen = 0.0f;
    for (std::size_t i = span.Begin; i < span.End; ++i) {
        if (i > span.Begin) {
            pen += static_cast<float>(font.Kerning(_glyphIndices[i - 1], _glyphIndices[i])) * scale;
        }
        pen += static_cast<float>(font.Advance(_glyphIndices[i])) * scale;
    }
    return pen;
}

void TextLayout::BreakLines(const Font& font, std::u32string_view codepoints, float scale, float maxWidth) {
    // Empty text has no lines and no height, whereas a lone line feed makes two empty lines.
    if (codepoints.empty()) {
        return;
    }
    std::size_t begin = 0;
    while (true) {
        std::size_t end = codepoints.find(U'\n', begin);
        const bool last = end == std::u32string_view::npos;
        if (last) {
            end = codepoints.size();
        }
        // A carriage return before the line feed, or at the very end, is left out so that it gets
        // no glyph.
        std::size_t visibleEnd = end;
        if (visibleEnd > begin && codepoints[visibleEnd - 1] == U'\r') {
            --visibleEnd;
        }
        BreakParagraph(font, codepoints, {begin, visibleEnd}, scale, maxWidth);
        if (last) {
            return;
        }
        begin = end + 1;
    }
}

// Greedy: `pen` is the width of the glyphs from `lineStart` up to `i`, and `afterSpace` the latest
// place to break, equal to `lineStart` while there is none. With advances of 10, no kerning and a
// width of 40, "ab cd" overflows at "d": the span 0 to 3 is closed, "c" is measured again as 10,
// and "d" brings the new line to 20.
void TextLayout::BreakParagraph(const Font& font, std::u32string_view codepoints, Span paragraph, float scale,
                                float maxWidth) {
    std::size_t lineStart = paragraph.Begin;
    std::size_t afterSpace = paragraph.Begin;
    float pen = 0.0f;
    for (std::size_t i = paragraph.Begin; i < paragraph.End; ++i) {
        const int glyph = _glyphIndices[i];
        const float advance = static_cast<float>(font.Advance(glyph)) * scale;
        float kern =
            i > lineStart ? static_cast<float>(font.Kerning(_glyphIndices[i - 1], glyph)) * scale : 0.0f;
        // A space never overflows, so it hangs past the edge. The first glyph of a line never does
        // either, so even a box of no width takes one letter per line and the loop moves on.
        const bool overflows =
            !IsSpace(codepoints[i]) && i > lineStart && pen + kern + advance > maxWidth + Slack;
        if (overflows) {
            if (afterSpace > lineStart) {
                // Back to the last space: the word so far moves down with this letter.
                _spans.push_back({lineStart, afterSpace});
                lineStart = afterSpace;
                pen = Measure(font, {lineStart, i}, scale);
                kern = i > lineStart ? static_cast<float>(font.Kerning(_glyphIndices[i - 1], glyph)) * scale
                                     : 0.0f;
            }
            // Tested afresh, because the line may have had no place to break, or the part moved
            // down may still be too wide with this letter.
            if (i > lineStart && pen + kern + advance > maxWidth + Slack) {
                // A word wider than the box breaks between its letters.
                _spans.push_back({lineStart, i});
                lineStart = i;
                pen = 0.0f;
                kern = 0.0f;
            }
            afterSpace = lineStart;
        }
        pen += kern + advance;
        // In "Bon retour !" the space before "!" is no place to break, so "retour !" moves down
        // whole.
        const bool breaksHere = i + 1 >= paragraph.End || !ClosesThePhrase(codepoints[i + 1]);
        // A hyphen inside a word ("Gratis-Gold") may end a line too, and stays on it.
        const bool hyphen = codepoints[i] == U'-' && i > lineStart && !IsSpace(codepoints[i - 1]);
        if ((IsSpace(codepoints[i]) || hyphen) && breaksHere) {
            afterSpace = i + 1;
        }
    }
    // Added even when empty, which is what gives a blank line its height.
    _spans.push_back({lineStart, paragraph.End});
}

void TextLayout::Place(const Font& font, std::u32string_view codepoints, const TextStyle& style, float scale,
                       glm::vec2 boxSize) {
    const float blockHeight = _lineHeight * static_cast<float>(_spans.size());
    float top = 0.0f;
    // A block taller than the box sticks out evenly: three lines of 40 in a height of 100 start at
    // -10.
    if (style.Vertical == VerticalAlignment::Middle) {
        top = (boxSize.y - blockHeight) / 2.0f;
    } else if (style.Vertical == VerticalAlignment::Bottom) {
        top = boxSize.y - blockHeight;
    }
    const float ascent = static_cast<float>(font.Ascent()) * scale;
    for (std::size_t lineIndex = 0; lineIndex < _spans.size(); ++lineIndex) {
        Span span = _spans[lineIndex];
        std::size_t visibleEnd = span.End;
        // Trailing spaces are left out of the width but still get glyphs below, so the line's
        // glyph count matches its span.
        while (visibleEnd > span.Begin && IsSpace(codepoints[visibleEnd - 1])) {
            --visibleEnd;
        }
        Line line{_glyphs.size(), span.End - span.Begin, Measure(font, {span.Begin, visibleEnd}, scale),
                  top + ascent + _lineHeight * static_cast<float>(lineIndex)};
        float pen = 0.0f;
        if (style.Horizontal == HorizontalAlignment::Centre) {
            pen = (boxSize.x - line.Width) / 2.0f;
        } else if (style.Horizontal == HorizontalAlignment::Right) {
            pen = boxSize.x - line.Width;
        }
        for (std::size_t i = span.Begin; i < span.End; ++i) {
            const int glyph = _glyphIndices[i];
            if (i > span.Begin) {
                pen += static_cast<float>(font.Kerning(_glyphIndices[i - 1], glyph)) * scale;
            }
            const Font::GlyphBox box = font.Box(glyph);
            LaidOutGlyph laid;
            laid.Codepoint = codepoints[i];
            laid.Glyph = glyph;
            laid.Origin = {pen, line.Baseline};
            // Glyph boxes measure up from the baseline while y grows downwards here, so the top
            // edge is subtracted: a Y1 of 700 at scale 0.02 puts it 14 above the baseline.
            laid.Position = {pen + static_cast<float>(box.X0) * scale,
                             line.Baseline - static_cast<float>(box.Y1) * scale};
            laid.Size = {static_cast<float>(box.X1 - box.X0) * scale,
                         static_cast<float>(box.Y1 - box.Y0) * scale};
            laid.Line = static_cast<int>(lineIndex);
            _glyphs.push_back(laid);
            pen += static_cast<float>(font.Advance(glyph)) * scale;
        }
        _size.x = std::max(_size.x, line.Width);
        _lines.push_back(line);
    }
    _size.y = blockHeight;
}

} // namespace Platform::Ui
