/*
 * Checks the glyph atlas, a one-byte-per-texel distance field of a font's letters, against the
 * font it came from. Most cases read one shared atlas built from the codepoints of the translation
 * table, which the fixture creates before the first case and deletes after the last, so they must
 * leave it unchanged. Cases that need other input or a second build make their own atlas. Between
 * them they cover which letters are held, where their rectangles lie, what the field and metrics
 * contain, how a missing letter is looked up, and whether the bytes are repeatable and survive a
 * PNG round trip.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Platform/Assets/PngReader.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlyphAtlas.h"
#include "Platform/Ui/Utf8.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::Ui::AtlasGlyph;
using Platform::Ui::Font;
using Platform::Ui::FontFace;
using Platform::Ui::GlyphAtlas;

std::u32string TranslationTable() {
    // Binary mode hands the decoder the file's bytes untouched by any line-end translation.
    std::ifstream file(std::string(GROVE_ASSETS) + "/Translations/TransDict.txt", std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a file that fails to open is
    // recorded as a failure and an empty table is returned.
    EXPECT_TRUE(file) << "cannot read the translation table";
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::u32string codepoints;
    Platform::Ui::DecodeUtf8(text, codepoints);
    return codepoints;
}

// Built once: every case reads the same atlas of the game's own letters.
class GlyphAtlasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The table comes first because the atlas constructor reads it.
        _table = new std::u32string(TranslationTable());
        _atlas = new GlyphAtlas(Font::Shared(FontFace::Regular), *_table);
    }
    static void TearDownTestSuite() {
        // Deleted in reverse order, so the atlas never outlives the table it was built from.
        delete _atlas;
        delete _table;
        _atlas = nullptr;
        _table = nullptr;
    }

    static const GlyphAtlas& Atlas() { return *_atlas; }
    static const std::u32string& Table() { return *_table; }

    static int ValueAt(const GlyphAtlas& atlas, int x, int y) {
        // Rows are stored one after another from y = 0: in a texture 256 wide, texel (3, 2) is
        // byte 2 * 256 + 3 = 515. The caller keeps x and y inside the texture.
        return atlas.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.Width()) +
                              static_cast<std::size_t>(x)];
    }

private:
    static inline std::u32string* _table = nullptr;
    static inline GlyphAtlas* _atlas = nullptr;
};

// Clearing the lowest set bit of a power of two leaves nothing: 8 & 7 is 0, while 12 & 11 is 8.
// Zero would pass that test too, hence the check for n > 0.
bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

TEST_F(GlyphAtlasTest, HoldsTheTranslationTableAsciiAndEveryLetterOfTheLanguages) {
    for (const char32_t c : Table()) {
        // Control characters such as the table's line breaks are skipped, as the atlas is not
        // expected to hold them.
        if (c >= U' ') {
            EXPECT_TRUE(Atlas().Holds(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    for (char32_t c = U' '; c <= U'~'; ++c) {
        EXPECT_TRUE(Atlas().Holds(c)) << static_cast<char>(c);
    }
    for (const char32_t c : std::u32string(U"\u2026ğşİıçöüéèàßłżźąęńóśćÄÖÜ¡")) {
        EXPECT_TRUE(Atlas().Holds(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    // A letter's own glyph, not the missing box, with its own field and advance.
    const AtlasGlyph& g = Atlas().Find(U'ğ');
    EXPECT_EQ(static_cast<unsigned>(g.Codepoint), static_cast<unsigned>(U'ğ'));
    EXPECT_EQ(g.Glyph, Font::Shared(FontFace::Regular).GlyphIndex(U'ğ'));
    // Without this the comparison above would also pass for a letter the font lacks, as both sides
    // would be 0.
    EXPECT_NE(g.Glyph, 0);
    EXPECT_GT(g.Texels.Width, 0);
    EXPECT_GT(g.Advance, 0.0f);
    // Line feeds are no letters to draw.
    EXPECT_FALSE(Atlas().Holds(U'\n'));
}

TEST_F(GlyphAtlasTest, RectanglesLieInsideAPowerOfTwoTextureWithoutOverlapping) {
    ASSERT_TRUE(IsPowerOfTwo(Atlas().Width()));
    ASSERT_TRUE(IsPowerOfTwo(Atlas().Height()));
    ASSERT_EQ(Atlas().Pixels().size(), static_cast<std::size_t>(Atlas().Width() * Atlas().Height()));
    std::vector<AtlasGlyph> drawn;
    for (const AtlasGlyph& glyph : Atlas().Glyphs()) {
        // A space has no outline and so an empty rectangle. It stays out of the overlap check,
        // where a zero-width rectangle inside another would count as a collision.
        if (glyph.Codepoint == U' ') {
            EXPECT_EQ(glyph.Texels.Width, 0);
            continue;
        }
        drawn.push_back(glyph);
    }
    // The fallback box takes up texels as well, so it must keep clear of the letters.
    drawn.push_back(Atlas().Fallback());
    const glm::vec2 size{static_cast<float>(Atlas().Width()), static_cast<float>(Atlas().Height())};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Platform::PixelRect& a = drawn[i].Texels;
        ASSERT_TRUE(a.FitsIn(Atlas().Width(), Atlas().Height()))
            << "U+" << std::hex << static_cast<unsigned>(drawn[i].Codepoint);
        // Texture coordinates times the texture size must give back the rectangle's edges, not its
        // texel centres.
        EXPECT_FLOAT_EQ(drawn[i].UvMin.x * size.x, static_cast<float>(a.X));
        EXPECT_FLOAT_EQ(drawn[i].UvMax.y * size.y, static_cast<float>(a.Y + a.Height));
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Platform::PixelRect& b = drawn[j].Texels;
            // Two rectangles are apart if one ends before or exactly where the other begins on
            // either axis. With X = 0 and Width = 10, a neighbour at X = 10 touches but does not
            // overlap.
            const bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y ||
                               b.Y + b.Height <= a.Y;
            EXPECT_TRUE(apart) << "U+" << std::hex << static_cast<unsigned>(drawn[i].Codepoint) << " and U+"
                               << static_cast<unsigned>(drawn[j].Codepoint);
        }
    }
}

TEST_F(GlyphAtlasTest, FieldIsInsideOnAStrokeAndOutsideAroundIt) {
    // These letters have a stem through the middle of their box, so the centre texel is ink. In a
    // letter like 'o' it would fall in the hole.
    for (const char32_t c : {U'l', U'I', U'ı'}) {
        const AtlasGlyph& glyph = Atlas().Find(c);
        const Platform::PixelRect& r = glyph.Texels;
        const int centreX = r.X + r.Width / 2;
        const int centreY = r.Y + r.Height / 2;
        EXPECT_GT(ValueAt(Atlas(), centreX, centreY), GlyphAtlas::OnEdge) << static_cast<unsigned>(c);
        // The padding's outer ring lies a full padding from the outline: nothing left of the edge.
        EXPECT_LT(ValueAt(Atlas(), r.X, centreY), GlyphAtlas::OnEdge / 4) << static_cast<unsigned>(c);
        // The top right corner is checked as well as the left side.
        EXPECT_LT(ValueAt(Atlas(), r.X + r.Width - 1, r.Y), GlyphAtlas::OnEdge / 4)
            << static_cast<unsigned>(c);
        // The field spreads over the padding: a texel half a padding outside is between the two.
        const int halfway = ValueAt(Atlas(), r.X + GlyphAtlas::Padding / 2, centreY);
        // A hard-edged mask would read 0 here; a field still falls off gradually.
        EXPECT_GT(halfway, 0) << static_cast<unsigned>(c);
        EXPECT_LT(halfway, GlyphAtlas::OnEdge) << static_cast<unsigned>(c);
    }
}

TEST_F(GlyphAtlasTest, MetricsAreTheFontsAtTheReferenceSize) {
    const Font& font = Font::Shared(FontFace::Regular);
    const float pixelsPerUnit = GlyphAtlas::ReferenceSize / static_cast<float>(font.UnitsPerEm());
    for (const char32_t c : {U'A', U'g', U'İ', U'…'}) {
        const AtlasGlyph& glyph = Atlas().Find(c);
        const Font::GlyphBox box = font.Box(glyph.Glyph);
        // The tight tolerance rules out advances rounded to whole pixels.
        EXPECT_NEAR(glyph.Advance, static_cast<float>(font.Advance(glyph.Glyph)) * pixelsPerUnit, 1e-3f);
        // The quad's corner is the outline's top-left widened by the padding (y downwards).
        EXPECT_NEAR(glyph.Offset.x, static_cast<float>(box.X0) * pixelsPerUnit - GlyphAtlas::Padding, 1.5f);
        // The font's y axis points up and the atlas's down, so the top edge Y1 changes sign before
        // the padding is taken off. A top 35 pixels above the baseline with a padding of 4 would
        // give -39.
        EXPECT_NEAR(glyph.Offset.y, -static_cast<float>(box.Y1) * pixelsPerUnit - GlyphAtlas::Padding, 1.5f);
    }
    EXPECT_FLOAT_EQ(GlyphAtlas::ScaleFor(24.0f), 0.5f);
}

TEST_F(GlyphAtlasTest, ALetterTheFontLacksGetsTheMissingGlyphBox) {
    const Font& font = Font::Shared(FontFace::Regular);
    // A private-use codepoint, given to the atlas and yet not in DejaVu Sans.
    constexpr char32_t lacking = U'\uE123';
    // The case proves nothing if the font has this codepoint, so it stops here in that event.
    ASSERT_EQ(font.GlyphIndex(lacking), 0);
    const GlyphAtlas atlas(font, std::u32string(1, lacking));
    EXPECT_FALSE(atlas.Holds(lacking));
    // Comparing addresses shows that the lookup returns the fallback entry itself, not a similar
    // glyph.
    EXPECT_EQ(&atlas.Find(lacking), &atlas.Fallback());
    EXPECT_EQ(atlas.Fallback().Glyph, 0);
    EXPECT_GT(atlas.Fallback().Texels.Width, 0) << "the missing glyph is a box to see";
    EXPECT_GT(atlas.Fallback().Advance, 0.0f);
    // A codepoint the atlas was never given ends at the same entry as one the font lacks.
    EXPECT_EQ(&atlas.Find(U'\u4E2D'), &atlas.Fallback());
}

TEST_F(GlyphAtlasTest, LooksLettersUpWithoutAllocating) {
    // Built before the count is taken, since the string may allocate. The private-use codepoint
    // sends one lookup down the fallback path.
    const std::u32string text = U"Zarobione podczas nieobecności \uE123…";
    float advance = 0.0f;
    const std::uint64_t before = AllocationCount();
    for (const char32_t c : text) {
        advance += Atlas().Find(c).Advance;
    }
    EXPECT_EQ(AllocationCount(), before);
    // Using the sum also keeps the lookups from being optimised away.
    EXPECT_GT(advance, 0.0f);
}

TEST_F(GlyphAtlasTest, BuildingTwiceGivesTheSameBytes) {
    const GlyphAtlas again(Font::Shared(FontFace::Regular), Table());
    // Equal sizes are required first because the comparison of pixels below takes no end for the
    // second range and would read past a shorter one.
    ASSERT_EQ(again.Width(), Atlas().Width());
    ASSERT_EQ(again.Height(), Atlas().Height());
    EXPECT_TRUE(std::equal(again.Pixels().begin(), again.Pixels().end(), Atlas().Pixels().begin()));
    ASSERT_EQ(again.Glyphs().size(), Atlas().Glyphs().size());
    for (std::size_t i = 0; i < again.Glyphs().size(); ++i) {
        EXPECT_EQ(again.Glyphs()[i].Texels.X, Atlas().Glyphs()[i].Texels.X);
        EXPECT_EQ(again.Glyphs()[i].Texels.Y, Atlas().Glyphs()[i].Texels.Y);
    }
    // The letters given in another order and repeated make the same atlas.
    std::u32string shuffled(Table().rbegin(), Table().rend());
    // A table "ab" would arrive here as "baab". This comparison passes both ends, so a difference
    // in texture size fails it too.
    const GlyphAtlas reordered(Font::Shared(FontFace::Regular), shuffled + Table());
    EXPECT_TRUE(std::equal(reordered.Pixels().begin(), reordered.Pixels().end(), Atlas().Pixels().begin(),
                           Atlas().Pixels().end()));
}

TEST_F(GlyphAtlasTest, WritesAsAPngThatDecodesBackToTheSameField) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(Atlas().Pixels().size() * 4);
    for (const std::uint8_t value : Atlas().Pixels()) {
        // The field value goes into all three colour channels with full opacity, so 128 becomes
        // 128, 128, 128, 255.
        rgba.insert(rgba.end(), {value, value, value, 255});
    }
    Platform::TempFolder folder;
    const auto file = folder / "atlas.png";
    Platform::PngWriter::Write(file, Atlas().Width(), Atlas().Height(), rgba);
    const auto decoded = Platform::PngReader::Read(file, "atlas.png", "atlas", true);
    ASSERT_EQ(decoded->Width(), Atlas().Width());
    ASSERT_EQ(decoded->Height(), Atlas().Height());
    // Copied into a vector of the same type so that the whole image is compared in one step,
    // length included.
    const std::vector<std::uint8_t> actual(decoded->Pixels().begin(), decoded->Pixels().end());
    EXPECT_EQ(actual, rgba);
}

} // namespace
} // namespace UiTests
