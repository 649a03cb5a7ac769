/*
 * Checks that a glyph atlas survives the trip from memory to a file's bytes and back, and that
 * spoiled bytes are refused with an error that tells what is wrong. The expected side comes from
 * the shared atlas built from the font in memory, compared field by field with what the reader
 * returns. Damage is done at fixed byte offsets on a copy of a good encoding, so those offsets
 * must move together with the format that GlyphAtlasFile writes. The last test goes up one level,
 * to the texture cache that reads such a file from an asset folder or falls back to the shared
 * atlas and logs a warning.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlGlyphTextures.h"
#include "Platform/Ui/GlyphAtlasFile.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Platform::GameError;
using Platform::Ui::AtlasGlyph;
using Platform::Ui::Font;
using Platform::Ui::FontFace;
using Platform::Ui::GlGlyphTextures;
using Platform::Ui::GlyphAtlas;
using Platform::Ui::GlyphAtlasFile;

// Where the file's fields lie (see GlyphAtlasFile).
constexpr std::size_t VersionAt = 16;
constexpr std::size_t FingerprintAt = 28;
constexpr std::size_t PaddingAt = 40;
constexpr std::size_t WidthAt = 48;
constexpr std::size_t CountAt = 56;
constexpr std::size_t FallbackAt = 60;
constexpr std::size_t GlyphBytes = 36;
// The fallback glyph's record comes before the others and has the same size, so the ordinary
// glyphs begin at 60 + 36 = 96.
constexpr std::size_t FirstGlyphAt = FallbackAt + GlyphBytes;

// Stores the lowest byte first, whatever the machine's own byte order: 500 (0x1F4) becomes F4 01
// 00 00. The four bytes must already exist, since the vector is not grown.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Runs i through 3, 2, 1, 0, so the highest byte goes in first and is shifted up by the later
    // ones. The test comes before the decrement, which lets an unsigned index stop at zero.
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Compares without a tolerance: a position or advance that changes in its last bit on the way
// through the file counts as a difference.
bool SameGlyph(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.Codepoint == b.Codepoint && a.Glyph == b.Glyph && a.Texels.X == b.Texels.X &&
           a.Texels.Y == b.Texels.Y && a.Texels.Width == b.Texels.Width &&
           a.Texels.Height == b.Texels.Height && a.UvMin == b.UvMin && a.UvMax == b.UvMax &&
           a.Offset == b.Offset && a.Advance == b.Advance;
}

void ExpectSameAtlas(const GlyphAtlas& actual, const GlyphAtlas& expected) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on to
    // its next statement.
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    // With both ends given, std::equal also compares the lengths, so a pixel array that is too
    // short fails instead of being overrun.
    EXPECT_TRUE(std::equal(actual.Pixels().begin(), actual.Pixels().end(), expected.Pixels().begin(),
                           expected.Pixels().end()));
    EXPECT_TRUE(SameGlyph(actual.Fallback(), expected.Fallback()));
    // Must hold before the loop, which uses one index for both glyph lists.
    ASSERT_EQ(actual.Glyphs().size(), expected.Glyphs().size());
    for (std::size_t i = 0; i < actual.Glyphs().size(); ++i) {
        EXPECT_TRUE(SameGlyph(actual.Glyphs()[i], expected.Glyphs()[i])) << i;
    }
}

const Font& Regular() {
    return Font::Shared(FontFace::Regular);
}

// Encodes from the atlas in memory, so the tests that damage bytes need no shipped asset. The
// caller gets a vector of its own and may change it freely.
std::vector<std::uint8_t> RegularBytes() {
    return GlyphAtlasFile::Encode(GlGlyphTextures::SharedAtlas(FontFace::Regular), Regular());
}

// The shipped atlases must be what the game would build from the font: a change of the letters or
// the fields without `make assets` shows here (a machine with another DejaVu Sans cannot tell).
TEST(GlyphAtlasFileTest, TheShippedAtlasesAreWhatTheFontMakes) {
    for (const FontFace face : {FontFace::Regular, FontFace::Bold}) {
        const Font& font = Font::Shared(face);
        const auto file = GlyphAtlasFile::PathIn(GROVE_ASSETS, face);
        try {
            ExpectSameAtlas(GlyphAtlasFile::Read(file, font), GlGlyphTextures::SharedAtlas(face));
        } catch (const GameError& error) {
            // Another installed font makes the comparison meaningless rather than wrong, so that
            // one message skips the test. The skip returns at once, and the faces still to come in
            // the loop are not looked at.
            if (std::string(error.what()).find("another version of the font") != std::string::npos) {
                GTEST_SKIP() << "this machine's DejaVu Sans is not the one the atlases were made from";
            }
            // Other errors, such as a file that cannot be read, count as failures, and the loop
            // still goes on to the next face.
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(GlyphAtlasFileTest, ReadsBackWhatItWrote) {
    Platform::TempFolder folder;
    const auto file = GlyphAtlasFile::PathIn(folder.Path(), FontFace::Regular);
    // Makes whatever folders PathIn puts between the temporary folder and the file, so that the
    // write has a place to go.
    std::filesystem::create_directories(file.parent_path());
    GlyphAtlasFile::Write(file, GlGlyphTextures::SharedAtlas(FontFace::Regular), Regular());
    ExpectSameAtlas(GlyphAtlasFile::Read(file, Regular()), GlGlyphTextures::SharedAtlas(FontFace::Regular));
}

// The height follows the width by four bytes. The width is widened to size_t first, so the product
// is not cut to 32 bits on a 64-bit build.
std::size_t TexelCount(const std::vector<std::uint8_t>& bytes) {
    return std::size_t{U32At(bytes, WidthAt)} * U32At(bytes, WidthAt + 4);
}

// One way to spoil a good encoding: Apply changes the bytes in place, and Says is a piece of the
// message that the refusal must contain.
struct Damage {
    const char* Name;
    std::function<void(std::vector<std::uint8_t>&)> Apply;
    const char* Says;
};

TEST(GlyphAtlasFileTest, RefusesAFileThatIsDamagedOrMadeFromAnotherFont) {
    const std::vector<Damage> damages{
        {"empty", [](auto& b) { b.clear(); }, "cut short"},
        {"not an atlas", [](auto& b) { b[0] = 'X'; }, "no glyph atlas"},
        {"the earlier version", [](auto& b) { PutU32(b, VersionAt, 1); }, "glyph atlas of another version"},
        {"another font", [](auto& b) { b[FingerprintAt] ^= 1; }, "another version of the font"},
        {"other field settings", [](auto& b) { PutU32(b, PaddingAt, 5); }, "other distance-field settings"},
        {"width no power of two", [](auto& b) { PutU32(b, WidthAt, 500); }, "not a power of two"},
        {"width past the largest", [](auto& b) { PutU32(b, WidthAt, 8192); }, "not a power of two"},
        {"one byte short", [](auto& b) { b.pop_back(); }, "does not match"},
        {"one byte more", [](auto& b) { b.push_back(0); }, "does not match"},
        // 2^32 - 1 glyphs and one more once wrapped to none: texels alone (all zero, so the first
        // of them read as a valid missing glyph) passed, and the reader asked for 150 GB of glyphs.
        {"glyph count wraps",
         [](auto& b) {
             PutU32(b, CountAt, 0xFFFFFFFFu);
             b.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(FallbackAt));
             // Width and height lie before FallbackAt, so they outlive the cut and TexelCount can
             // still read them. The new size, 60 + width * height, is just what a file with no
             // glyph records at all would have.
             b.resize(FallbackAt + TexelCount(b), 0);
         },
         "does not match"},
        {"glyph outside the texture", [](auto& b) { PutU32(b, FallbackAt + 8, U32At(b, WidthAt) - 1); },
         "outside its texture"},
        {"negative texels", [](auto& b) { PutU32(b, FallbackAt + 20, 0xFFFFFFFFu); }, "outside its texture"},
        {"fallback not first", [](auto& b) { PutU32(b, FallbackAt, 'A'); }, "missing glyph"},
        {"glyphs out of order", [](auto& b) { PutU32(b, FirstGlyphAt + GlyphBytes, U32At(b, FirstGlyphAt)); },
         "codepoint order"},
        {"another glyph of a letter",
         [](auto& b) { PutU32(b, FirstGlyphAt + 4, U32At(b, FirstGlyphAt + 4) + 1); },
         "not the font's glyph"},
        {"advance not finite", [](auto& b) { PutU32(b, FallbackAt + 32, 0x7FC00000u); }, "not finite"},
    };
    // Encoded once and copied for each damage, so no damage builds on an earlier one.
    const std::vector<std::uint8_t> good = RegularBytes();
    // The control: the untouched bytes decode, so a refusal below comes from the damage and not
    // from the encoding.
    EXPECT_NO_THROW(GlyphAtlasFile::Decode(good, Regular()));
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> bytes = good;
        damage.Apply(bytes);
        try {
            GlyphAtlasFile::Decode(bytes, Regular());
            ADD_FAILURE() << damage.Name << ": accepted";
        } catch (const GameError& error) {
            // Looks for the expected words and not just for an error, since one damage can break
            // several rules: a width of 500 also makes the file's size wrong, yet the width is
            // what must be reported.
            EXPECT_NE(std::string(error.what()).find(damage.Says), std::string::npos)
                << damage.Name << ": " << error.what();
        }
    }
}

TEST(GlyphAtlasFileTest, AFileThatCannotBeReadIsNamed) {
    Platform::TempFolder folder;
    const auto file = folder / "none.glyphs";
    try {
        GlyphAtlasFile::Read(file, Regular());
        ADD_FAILURE() << "a missing file was read";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

// The renderer's textures read the atlas of the scene's asset folder; one it cannot use costs the
// build and says so, once.
TEST(GlyphAtlasFileTest, TexturesReadTheAssetFoldersAtlasOrBuildTheirOwn) {
    Platform::TempFolder folder;
    const auto file = GlyphAtlasFile::PathIn(folder.Path(), FontFace::Regular);
    std::filesystem::create_directories(file.parent_path());
    GlyphAtlasFile::Write(file, GlGlyphTextures::SharedAtlas(FontFace::Regular), Regular());
    {
        Platform::LogCapture log;
        GlGlyphTextures textures;
        textures.ReadFrom(folder.Path());
        const GlyphAtlas& atlas = textures.Atlas(FontFace::Regular);
        // A different address shows that the atlas came from the file; the shared one would have
        // the same content and hide a silent fallback.
        EXPECT_NE(&atlas, &GlGlyphTextures::SharedAtlas(FontFace::Regular));
        ExpectSameAtlas(atlas, GlGlyphTextures::SharedAtlas(FontFace::Regular));
        // Asking again gives the same object, so the file's atlas is kept and references to it
        // stay good between calls.
        EXPECT_EQ(&textures.Atlas(FontFace::Regular), &atlas);
        EXPECT_TRUE(log.Entries().empty());
    }
    std::vector<std::uint8_t> damaged = RegularBytes();
    // Half the bytes leave the file openable but too short, so this exercises the refusal of bad
    // content and not that of a missing file.
    damaged.resize(damaged.size() / 2);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // textures open the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    {
        Platform::LogCapture log;
        GlGlyphTextures textures;
        textures.ReadFrom(folder.Path());
        EXPECT_EQ(&textures.Atlas(FontFace::Regular), &GlGlyphTextures::SharedAtlas(FontFace::Regular));
        // Asked a second time for its effect on the log: the count below must still be one.
        textures.Atlas(FontFace::Regular);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& warning = log.Entries().front().Text;
        EXPECT_EQ(log.Entries().front().Level, Platform::LogLevel::Warning);
        EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find("built instead"), std::string::npos) << warning;
    }
    {
        // Without a call to ReadFrom there is no folder to fail on, so the shared atlas is handed
        // out with no warning.
        Platform::LogCapture log;
        GlGlyphTextures textures;
        EXPECT_EQ(&textures.Atlas(FontFace::Bold), &GlGlyphTextures::SharedAtlas(FontFace::Bold));
        EXPECT_TRUE(log.Entries().empty());
    }
}

} // namespace
} // namespace UiTests
