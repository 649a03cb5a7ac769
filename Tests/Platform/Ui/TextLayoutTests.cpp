/*
 * Checks the path from UTF-8 text to placed glyphs: decoding, the font's metrics and kerning, line
 * breaking, alignment, and the component that lays text out in its rectangle. The expected widths
 * are not written down as numbers but measured by a second, unwrapped layout of the same letters,
 * so the tests state where lines break relative to the font. Lines refer to their glyphs by a
 * first index and a count, and the helpers turn them back into strings for comparison. The
 * expected breaks and the font's path rest on the installed DejaVu Sans.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Text.h"
#include "Platform/Ui/TextAlignment.h"
#include "Platform/Ui/TextLayout.h"
#include "Platform/Ui/Utf8.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Platform/Ui/UiTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::Ui::Font;
using Platform::Ui::FontFace;
using Platform::Ui::HorizontalAlignment;
using Platform::Ui::TextLayout;
using Platform::Ui::TextStyle;
using Platform::Ui::VerticalAlignment;

// Keeps one char32_t per code point, so lengths and indices in the tests count letters and not
// bytes.
std::u32string Decode(const std::string& text) {
    std::u32string out;
    Platform::Ui::DecodeUtf8(text, out);
    return out;
}

// The width of `text` on one line: what a line made of it measures.
float WidthOf(const std::u32string& text, float size = 44.0f) {
    // Goes through the layout itself, so kerning is part of the measure. With wrapping off, the
    // empty box puts no limit on the line; an empty text makes no line and measures 0.
    TextLayout layout;
    layout.Build(Font::Shared(FontFace::Regular), text, {.Size = size, .Wrap = false}, {0, 0});
    return layout.Lines().empty() ? 0.0f : layout.Lines()[0].Width;
}

// Each line's letters, as UTF-32.
std::vector<std::u32string> LinesOf(const TextLayout& layout) {
    std::vector<std::u32string> lines;
    for (const TextLayout::Line& line : layout.Lines()) {
        std::u32string letters;
        for (std::size_t i = 0; i < line.GlyphCount; ++i) {
            // Spaces at a line's end have glyphs and show up here, while line feeds and carriage
            // returns have none. A blank line has a count of 0 and gives an empty string.
            letters.push_back(layout.Glyphs()[line.FirstGlyph + i].Codepoint);
        }
        lines.push_back(letters);
    }
    return lines;
}

// Needed because a wrapped line keeps its closing spaces as glyphs but leaves them out of its
// width.
std::u32string WithoutTrailingSpaces(std::u32string line) {
    while (!line.empty() && line.back() == U' ') {
        line.pop_back();
    }
    return line;
}

TEST(Font, HasEveryLetterOfTheLanguagesAndKernsItsPairs) {
    const Font& font = Font::Shared(FontFace::Regular);
    for (char32_t letter : Decode("ğĞşŞıİçÇöÖüÜłŁżŻźŹąęćńóśßäÄ€")) {
        // Index 0 is the font's missing glyph, so a letter that maps to it would be drawn as a
        // placeholder.
        EXPECT_NE(font.GlyphIndex(letter), 0) << "U+" << std::hex << static_cast<int>(letter);
    }
    // One object per face is shared, so layouts can refer to it without loading the file again.
    EXPECT_EQ(&Font::Shared(FontFace::Regular), &font);
    EXPECT_NE(Font::Shared(FontFace::Bold).Path(), font.Path());
    // "AV" sits tighter than its two letters' advances.
    const float scale = 44.0f / static_cast<float>(font.UnitsPerEm());
    // Advances are in font units; dividing the size by the units per em turns them into layout
    // units, at 44 to the em.
    const float apart =
        static_cast<float>(font.Advance(font.GlyphIndex(U'A')) + font.Advance(font.GlyphIndex(U'V'))) * scale;
    // The margin of one unit keeps rounding from passing as kerning.
    EXPECT_LT(WidthOf(U"AV"), apart - 1.0f);
    EXPECT_LT(font.Kerning(font.GlyphIndex(U'A'), font.GlyphIndex(U'V')), 0);
}

TEST(Font, AMissingFileIsAnErrorThatNamesIt) {
    EXPECT_THAT([] { Font font("/no/such/folder/DejaVuSans.ttf"); },
                ::testing::ThrowsMessage<Platform::GameError>(
                    ::testing::HasSubstr("cannot open the font /no/such/folder/DejaVuSans.ttf")));
    EXPECT_EQ(Font::PathOf(FontFace::Regular), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// A copy of the regular face whose header gives its em 0 units.
TEST(Font, AFontWithAnEmOfNoUnitsIsAnErrorThatNamesIt) {
    std::ifstream in(Font::PathOf(FontFace::Regular), std::ios::binary);
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The table count is a big-endian 16-bit number at byte 4. The casts matter where char is
    // signed: a byte of 0x80 or more would otherwise spread its sign over the higher bits.
    const auto tables = static_cast<std::size_t>(static_cast<unsigned char>(data[4]) << 8 |
                                                 static_cast<unsigned char>(data[5]));
    std::size_t head = 0;
    // The table directory starts at byte 12 with 16 bytes per entry: tag, checksum, offset,
    // length. With 19 tables it would end at 12 + 16 * 19 = 316.
    for (std::size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
        if (data.compare(entry, 4, "head") == 0) {
            // Bytes 8 to 11 of the entry are the table's offset from the start of the file,
            // highest byte first.
            for (std::size_t i = 8; i < 12; ++i) {
                head = head << 8 | static_cast<unsigned char>(data[entry + i]);
            }
        }
    }
    // Zero means that no head table was found; going on would overwrite bytes of the directory
    // instead of the em.
    ASSERT_GT(head, 0u);
    data[head + 18] = '\0'; // unitsPerEm, big-endian
    data[head + 19] = '\0';
    const Platform::TempFolder folder;
    const std::string path = (folder.Path() / "NoEm.ttf").string();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // Font opens it. Streaming a std::string writes its full length, zero bytes included.
    std::ofstream(path, std::ios::binary) << data;
    EXPECT_THAT([&] { Font font(path); }, ::testing::ThrowsMessage<Platform::GameError>(
                                              ::testing::HasSubstr("the font " + path + " gives no size")));
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    // The last byte starts a two-byte sequence that the text's end cuts off: one replacement, and
    // the letters before it are kept.
    EXPECT_EQ(Decode("ağ\xC4"), U"a\U0000011F\U0000FFFD");
    // An overlong form of "/" must not decode to it. Both bytes are replaced separately, and
    // decoding picks up again at the next good letter.
    EXPECT_EQ(Decode("\xC0\xAF"
                     "ß"),
              U"\U0000FFFD\U0000FFFD\U000000DF");
    // These three bytes would spell U+D800, a surrogate, which UTF-8 does not allow; they give
    // three replacements, not one.
    EXPECT_EQ(Decode("\xED\xA0\x80"), U"\U0000FFFD\U0000FFFD\U0000FFFD");
    // Two bytes and four bytes both end up as a single element, also above U+FFFF.
    EXPECT_EQ(Decode("İ😀"), U"\U00000130\U0001F600");
}

// The expected lines include the space at which they were broken, as LinesOf reports it.
struct WrapCase {
    const char* Language;
    const char* Text;
    float Width;
    std::vector<std::u32string> Lines;
    // Lines that end at line feeds, not for want of room.
    bool LineFeedsOnly = false;
};

// GoogleTest finds this overload by the argument's type and uses it in its messages instead of
// dumping the struct's bytes.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.Language;
}

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

// Every line fits the box, and the next line's first word would not have fitted after it: the
// break is the latest one possible, after a space.
TEST_P(TextWrapping, BreaksAfterTheLastSpaceThatKeepsTheLineInTheBox) {
    const WrapCase& wrap = GetParam();
    TextLayout layout;
    layout.Build(Font::Shared(FontFace::Regular), Decode(wrap.Text), {.Size = 44.0f}, {wrap.Width, 1000});
    const std::vector<std::u32string> lines = LinesOf(layout);
    EXPECT_EQ(lines, wrap.Lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(layout.Lines()[i].Width, wrap.Width + 1e-3f) << "line " << i;
        // The width leaves out the space at the break, so a line may end in a space that would
        // stick out of the box.
        EXPECT_NEAR(layout.Lines()[i].Width, WidthOf(WithoutTrailingSpaces(lines[i])), 1e-3f);
        if (i + 1 < lines.size() && !wrap.LineFeedsOnly) {
            // Where the next line has no space, find gives npos and substr takes the whole line,
            // as for the second half of the long word.
            const std::u32string next = lines[i + 1].substr(0, lines[i + 1].find(U' '));
            // The line still has its closing space here, so the sum measures both words with the
            // gap between them.
            EXPECT_GT(WidthOf(lines[i] + next), wrap.Width) << "line " << i << " could take more";
        }
    }
    // Blank lines take full height too: the line feed case has four lines, one of them empty, and
    // is four line heights tall.
    EXPECT_NEAR(layout.Size().y, layout.LineHeight() * static_cast<float>(lines.size()), 1e-3f);
}

// The language becomes part of the test's name, so it must be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, TextWrapping,
    ::testing::Values(WrapCase{"Turkish",
                               "Ağaçlar büyüdükçe İstanbul şehri güzelleşir",
                               420,
                               {U"Ağaçlar ", U"büyüdükçe ", U"İstanbul şehri ", U"güzelleşir"}},
                      WrapCase{"Polish",
                               "Żółta łódź płynie przez źródło",
                               360,
                               {U"Żółta łódź ", U"płynie przez ", U"źródło"}},
                      WrapCase{"German",
                               "Große Bäume wachsen über Straßen",
                               400,
                               {U"Große Bäume ", U"wachsen über ", U"Straßen"}},
                      // A word wider than the box breaks between letters; a line feed always breaks.
                      WrapCase{"LongWord", "Göğüsşişliğiüzüntüsü", 300, {U"Göğüsşişliğiü", U"züntüsü"}},
                      WrapCase{"LineFeeds", "Ağaç\nşeker\n\nß", 1000, {U"Ağaç", U"şeker", U"", U"ß"}, true}),
    [](const auto& info) { return std::string(info.param.Language); });

// A closing mark after a space ("verdient : 1.44T", "Bon retour !") stays with the word before
// it: the break moves back to the space before that word.
TEST(TextLayout, ALineNeverStartsWithAClosingMark) {
    // Mark carries the space before it, so its last character is the mark itself and its width
    // includes the gap.
    struct Case {
        const char* Text;
        const char* Word;
        const char* Mark;
    };
    for (const Case& c : {Case{"In deiner Abwesenheit verdient : 1.44T", "verdient", " :"},
                          Case{"Zarobione podczas nieobecności : 1.44T", "nieobecności", " :"},
                          Case{"Nouvel arbre découvert !", "découvert", " !"}}) {
        SCOPED_TRACE(c.Text);
        const std::u32string text = Decode(c.Text);
        const std::u32string word = Decode(c.Word);
        // The text up to and including the word, found at its first occurrence.
        const std::u32string beforeMark = text.substr(0, text.find(word) + word.size());
        // The box ends between the word and its mark: a break at the space would fit.
        const float width = (WidthOf(beforeMark) + WidthOf(beforeMark + Decode(c.Mark))) / 2.0f;
        TextLayout layout;
        layout.Build(Font::Shared(FontFace::Regular), text, {.Size = 44.0f}, {width, 1000});
        const std::vector<std::u32string> lines = LinesOf(layout);
        // The checks below read the second line, so the test stops here if nothing was broken.
        ASSERT_GE(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].front(), Decode(c.Mark).back()) << "line " << i;
            EXPECT_LE(layout.Lines()[i].Width, width + 1e-3f) << "line " << i;
        }
        // The word has moved down as a whole, together with its mark, instead of being split to
        // fill the first line.
        EXPECT_EQ(lines[1].substr(0, word.size()), word);
    }
}

// A compound too wide for the box breaks after its hyphen rather than between two letters.
TEST(TextLayout, ACompoundBreaksAfterItsHyphen) {
    const std::u32string text = U"Gratis-Gold";
    // One letter short of the whole text: a break between letters would give "Gratis-Gol" and "d",
    // so the expected lines can come only from the hyphen.
    const float width = WidthOf(U"Gratis-Gol");
    TextLayout layout;
    layout.Build(Font::Shared(FontFace::Regular), text, {.Size = 44.0f}, {width, 1000});
    EXPECT_EQ(LinesOf(layout), (std::vector<std::u32string>{U"Gratis-", U"Gold"}));
    EXPECT_NEAR(layout.Lines()[0].Width, WidthOf(U"Gratis-"), 1e-3f) << "the hyphen takes its room";
}

// A mark that opens the next words may start a line: only closing ones hold on.
TEST(TextLayout, ASpaceBeforeAnOpeningMarkStillBreaks) {
    const std::u32string text = U"Gold (12K)";
    // Wide enough for part of the bracketed word, so the break has to go back to the space before
    // the bracket.
    const float width = WidthOf(U"Gold (12");
    TextLayout layout;
    layout.Build(Font::Shared(FontFace::Regular), text, {.Size = 44.0f}, {width, 1000});
    EXPECT_EQ(LinesOf(layout), (std::vector<std::u32string>{U"Gold ", U"(12K)"}));
}

TEST(TextLayout, LineFeedsAtTheEndAndCarriageReturnsAreTakenAsLinesEnd) {
    TextLayout layout;
    const Font& font = Font::Shared(FontFace::Regular);
    layout.Build(font, Decode("Łza\r\nżal\n"), {.Size = 44.0f, .Wrap = false}, {0, 0});
    // The carriage return leaves no glyph, and the final line feed opens one more, empty line.
    EXPECT_EQ(LinesOf(layout), (std::vector<std::u32string>{U"Łza", U"żal", U""}));
    // An empty text has no line at all, unlike the empty line after a final feed. Building again
    // in the same object also replaces the three lines from before.
    layout.Build(font, U"", {.Size = 44.0f}, {100, 100});
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Size(), glm::vec2(0.0f));
}

// One pair of alignments with the shares of the free room expected before the text: 0 for none,
// 0.5 for half, 1 for the whole of it.
struct AlignmentCase {
    HorizontalAlignment Horizontal;
    VerticalAlignment Vertical;
    // Where the lines' left edges sit as a fraction of the room left over, and the block's top.
    float Across;
    float Down;
};

// "CentreMiddle": the names that files give the two alignments.
void PrintTo(const AlignmentCase& c, std::ostream* out) {
    // Prints the name whose value matches and an empty string for the others. The result also
    // serves as the test's name, so the names must fit what GoogleTest accepts there.
    for (const auto& name : Platform::Ui::HorizontalAlignmentNames) {
        *out << (name.Value == c.Horizontal ? name.Name : "");
    }
    for (const auto& name : Platform::Ui::VerticalAlignmentNames) {
        *out << (name.Value == c.Vertical ? name.Name : "");
    }
}

class TextAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(TextAlignment, PlacesEachLineByItsOwnWidthAndTheBlockByItsHeight) {
    const AlignmentCase& alignment = GetParam();
    const glm::vec2 box{600, 400};
    TextLayout layout;
    const Font& font = Font::Shared(FontFace::Regular);
    layout.Build(font, Decode("Güzel ağaç\nşık İğde ßü\nłóż"),
                 {.Size = 44.0f, .Horizontal = alignment.Horizontal, .Vertical = alignment.Vertical}, box);
    // The two line feeds make three lines, so the box is wide enough that none of them wraps.
    ASSERT_EQ(layout.Lines().size(), 3u);
    const float scale = 44.0f / static_cast<float>(font.UnitsPerEm());
    // The first baseline lies one ascent below the block's top, so the top is found by going back
    // up by the scaled ascent.
    const float top = layout.Lines()[0].Baseline - static_cast<float>(font.Ascent()) * scale;
    // For a block 150 high in the box of 400, the middle alignment would leave (400 - 150) * 0.5 =
    // 125 above it.
    EXPECT_NEAR(top, (box.y - layout.Size().y) * alignment.Down, 1e-3f);
    for (const TextLayout::Line& line : layout.Lines()) {
        // Takes the pen's origin and not the glyph's box, because a letter's ink need not begin
        // exactly at the pen.
        const float left = layout.Glyphs()[line.FirstGlyph].Origin.x;
        EXPECT_NEAR(left, (box.x - line.Width) * alignment.Across, 1e-3f);
    }
    // The lines are set one line height apart.
    EXPECT_NEAR(layout.Lines()[2].Baseline - layout.Lines()[0].Baseline, 2 * layout.LineHeight(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignment,
    ::testing::Values(AlignmentCase{HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
                      AlignmentCase{HorizontalAlignment::Centre, VerticalAlignment::Middle, 0.5f, 0.5f},
                      AlignmentCase{HorizontalAlignment::Right, VerticalAlignment::Bottom, 1, 1}),
    ::testing::PrintToStringParamName());

TEST(TextLayout, GlyphBoxesSitOnTheBaselineAndFollowThePen) {
    TextLayout layout;
    const Font& font = Font::Shared(FontFace::Regular);
    layout.Build(font, Decode("İy g"), {.Size = 88.0f, .Wrap = false}, {0, 0});
    const auto glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    const float baseline = layout.Lines()[0].Baseline;
    // The dotted capital rises above the baseline; the descender of y and g goes below it.
    EXPECT_LT(glyphs[0].Position.y, baseline - 60.0f);
    // The y axis points down, so position plus size is the box's lower edge, and a capital stands
    // right on the baseline.
    EXPECT_NEAR(glyphs[0].Position.y + glyphs[0].Size.y, baseline, 1e-3f);
    EXPECT_GT(glyphs[1].Position.y + glyphs[1].Size.y, baseline + 10.0f);
    // A space has a place and no size.
    EXPECT_EQ(glyphs[2].Size, glm::vec2(0.0f));
    // The space has an empty box but still moves the pen on.
    EXPECT_GT(glyphs[3].Origin.x, glyphs[2].Origin.x);
    EXPECT_EQ(glyphs[3].Codepoint, U'g');
}

TEST(TextComponent, LaysOutInItsRectAndAgainOnlyWhenSomethingChanged) {
    UiTestScene ui(540, 960);
    auto& label = ui.Widget("Label", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {420, 300}});
    auto& text = label.GameObject().AddComponent<Platform::Ui::Text>();
    text.SetString("Ağaçlar büyüdükçe İstanbul şehri güzelleşir");
    ui.player.Start();
    ASSERT_EQ(text.Layout().Lines().size(), 4u);
    // Kept to show below that the component rebuilds one layout in place: the address stays the
    // same while the lines in it change.
    const TextLayout* first = &text.Layout();
    const float firstWidth = text.PreferredSize().x;

    // Narrower: one more line. Bold: wider letters.
    label.SetSize({250, 300});
    EXPECT_GT(text.Layout().Lines().size(), 4u);
    // Without wrapping the rectangle's width no longer matters, and the text becomes a single line
    // even in the narrow label.
    text.SetWrap(false);
    EXPECT_EQ(text.Layout().Lines().size(), 1u);
    const float regular = text.PreferredSize().x;
    text.SetBold(true);
    EXPECT_GT(text.PreferredSize().x, regular);
    EXPECT_EQ(&text.Layout(), first);
    // The single line is wider than the preferred width of the wrapped text, so that size follows
    // the lines as laid out.
    EXPECT_GT(regular, firstWidth);
    EXPECT_THROW(text.SetFontSize(0), std::invalid_argument);
}

} // namespace
} // namespace UiTests
