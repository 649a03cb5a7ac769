/*
 * Turns a glyph atlas into bytes and back, refusing bytes that do not match the font at hand.
 * Encode appends a header, the fallback, the glyphs and the row-differenced texels; Decode takes
 * them in that same order through a Reader, whose position carries from step to step, so the two
 * must change together. Read and Write add the disk access and the file's name in errors. The
 * atlas is built only once the checks have passed.
 */
#include "Platform/Ui/GlyphAtlasFile.h"

#include "Platform/Core/AtomicFileWriter.h"
#include "Platform/Core/GameError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace Platform::Ui {

namespace {

constexpr std::string_view Magic{"GroveGlyphAtlas", 16}; // with its terminating zero
// Decode accepts this number alone, so a change to the byte layout needs a new one, or older files
// would be misread.
constexpr std::uint32_t Version = 2;
// Codepoint, glyph, four texel numbers, two offsets and the advance: four bytes each.
constexpr std::size_t GlyphBytes = 9 * 4;
// Magic, version, font size, fingerprint, three settings, then width, height and count: 16 + 4 + 8
// + 8 + 12 + 12 = 60 bytes. It only sizes Encode's reservation.
constexpr std::size_t HeaderBytes = Magic.size() + 4 + 8 + 8 + 4 * 3 + 4 * 3;

// Emscripten's library has no std::bit_cast yet.
std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Shifts put the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02
// 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    PutU32(out, static_cast<std::uint32_t>(value));
    PutU32(out, static_cast<std::uint32_t>(value >> 32));
}

void PutGlyph(std::vector<std::uint8_t>& out, const AtlasGlyph& glyph) {
    PutU32(out, static_cast<std::uint32_t>(glyph.Codepoint));
    for (const int value :
         {glyph.Glyph, glyph.Texels.X, glyph.Texels.Y, glyph.Texels.Width, glyph.Texels.Height}) {
        PutU32(out, static_cast<std::uint32_t>(value));
    }
    for (const float value : {glyph.Offset.x, glyph.Offset.y, glyph.Advance}) {
        PutU32(out, BitsOf(value));
    }
}

// Reads in order; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::span<const std::uint8_t> Take(std::size_t count) {
        // Subtracts rather than testing _at + count, which could wrap for a huge count; _at never
        // passes the size, so the difference cannot wrap either.
        if (_bytes.size() - _at < count) {
            throw GameError("the glyph atlas is cut short");
        }
        const auto taken = _bytes.subspan(_at, count);
        _at += count;
        return taken;
    }
    std::uint32_t U32() {
        const auto bytes = Take(4);
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | bytes[static_cast<std::size_t>(i)];
        }
        return value;
    }
    std::uint64_t U64() {
        // A statement of its own: the operands of | have no fixed order of evaluation, so two
        // reads in one expression could swap the halves.
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    // Negative numbers survive the round trip: 0xFFFFFFFF comes back as -1, which ReadGlyph can
    // then refuse in a rectangle.
    int Int() { return static_cast<int>(static_cast<std::int32_t>(U32())); }
    float Float() {
        const float value = FloatOf(U32());
        if (!std::isfinite(value)) {
            throw GameError("the glyph atlas holds a number that is not finite");
        }
        return value;
    }
    std::size_t Left() const { return _bytes.size() - _at; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// Each texel as its difference from the one above: a distance field changes little from row to row,
// so the download's gzip packs a face's texels to some 88 KB instead of 120-135 KB. (stb's own zlib
// coder, with its fixed codes, packs no better than the raw texels.)
std::vector<std::uint8_t> RowDifferences(std::span<const std::uint8_t> texels, std::size_t width) {
    std::vector<std::uint8_t> differences(texels.begin(), texels.end());
    // The first row has none above it and stays as it is. Differences wrap modulo 256: 3 below 250
    // is stored as 9. The test comes before the decrement, so the unsigned index stops at `width`.
    for (std::size_t i = differences.size(); i-- > width;) {
        differences[i] = static_cast<std::uint8_t>(texels[i] - texels[i - width]);
    }
    return differences;
}

void UndoRowDifferences(std::vector<std::uint8_t>& texels, std::size_t width) {
    // Runs from the top down, because each texel needs the one above already restored: 9 below 250
    // gives 259, which wraps back to 3.
    for (std::size_t i = width; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint8_t>(texels[i] + texels[i - width]);
    }
}

bool IsPowerOfTwoUpTo(std::uint32_t value, int most) {
    // A power of two shares no bit with the number before it: 256 & 255 is 0, but 300 & 299 is
    // 296. Zero would pass that test, hence the first one.
    return value > 0 && (value & (value - 1)) == 0 && value <= static_cast<std::uint32_t>(most);
}

AtlasGlyph ReadGlyph(Reader& reader, int width, int height) {
    AtlasGlyph glyph;
    glyph.Codepoint = static_cast<char32_t>(reader.U32());
    glyph.Glyph = reader.Int();
    // A braced list is evaluated left to right, unlike function arguments, so these reads follow
    // the order PutGlyph wrote.
    glyph.Texels = {reader.Int(), reader.Int(), reader.Int(), reader.Int()};
    glyph.Offset = {reader.Float(), reader.Float()};
    glyph.Advance = reader.Float();
    const PixelRect& r = glyph.Texels;
    // Compares with the room that is left, since X + Width could overflow: at X 500 in a texture
    // 512 wide, at most 12 fits. The sign tests come first and keep the subtraction in range. An
    // empty rectangle passes, even on the far edge.
    if (r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0 || r.Width > width - r.X ||
        r.Height > height - r.Y) {
        throw GameError("a glyph of the glyph atlas lies outside its texture");
    }
    return glyph;
}

void Expect(bool holds, const std::string& otherwise) {
    if (!holds) {
        throw GameError(otherwise);
    }
}

} // namespace

std::filesystem::path GlyphAtlasFile::PathIn(const std::filesystem::path& assets, FontFace face) {
    return assets / "Fonts" / (face == FontFace::Bold ? "DejaVuSans-Bold.glyphs" : "DejaVuSans.glyphs");
}

std::vector<std::uint8_t> GlyphAtlasFile::Encode(const GlyphAtlas& atlas, const Font& font) {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderBytes + (atlas.Glyphs().size() + 1) * GlyphBytes + atlas.Pixels().size());
    // One byte at a time: g++ 12 warns falsely (-Wstringop-overflow) on the range insert in Release.
    for (const char letter : Magic) {
        out.push_back(static_cast<std::uint8_t>(letter));
    }
    PutU32(out, Version);
    PutU64(out, font.FileSize());
    PutU64(out, font.Fingerprint());
    PutU32(out, BitsOf(GlyphAtlas::ReferenceSize));
    PutU32(out, GlyphAtlas::Padding);
    PutU32(out, GlyphAtlas::OnEdge);
    PutU32(out, static_cast<std::uint32_t>(atlas.Width()));
    PutU32(out, static_cast<std::uint32_t>(atlas.Height()));
    PutU32(out, static_cast<std::uint32_t>(atlas.Glyphs().size()));
    PutGlyph(out, atlas.Fallback());
    for (const AtlasGlyph& glyph : atlas.Glyphs()) {
        PutGlyph(out, glyph);
    }
    const std::vector<std::uint8_t> differences =
        RowDifferences(atlas.Pixels(), static_cast<std::size_t>(atlas.Width()));
    out.insert(out.end(), differences.begin(), differences.end());
    return out;
}

GlyphAtlas GlyphAtlasFile::Decode(std::span<const std::uint8_t> bytes, const Font& font) {
    Reader reader(bytes);
    const auto magic = reader.Take(Magic.size());
    Expect(std::equal(magic.begin(), magic.end(), Magic.begin()), "it is no glyph atlas");
    Expect(reader.U32() == Version, "it is a glyph atlas of another version");
    const std::uint64_t fontSize = reader.U64();
    const std::uint64_t fingerprint = reader.U64();
    Expect(fontSize == font.FileSize() && fingerprint == font.Fingerprint(),
           "it was made from another version of the font than " + font.Path());
    // Needs no finiteness test: a NaN or an infinity fails the exact comparison below.
    const float referenceSize = FloatOf(reader.U32());
    const std::uint32_t padding = reader.U32();
    const std::uint32_t onEdge = reader.U32();
    Expect(referenceSize == GlyphAtlas::ReferenceSize && padding == GlyphAtlas::Padding &&
               onEdge == GlyphAtlas::OnEdge,
           "it was made with other distance-field settings");
    const std::uint32_t width = reader.U32();
    const std::uint32_t height = reader.U32();
    Expect(IsPowerOfTwoUpTo(width, GlyphAtlas::MaxDimension) &&
               IsPowerOfTwoUpTo(height, GlyphAtlas::MaxDimension),
           "its texture is not a power of two up to " + std::to_string(GlyphAtlas::MaxDimension));
    // Checked against the bytes really present before anything is reserved for it, so a false
    // count cannot claim memory. 400 glyphs at 512 x 256 need 401 * 36 + 131072 = 145508 bytes
    // after the header; one byte more is refused as well.
    const std::uint32_t count = reader.U32();
    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    // In 64 bits: a count near 2^32 must not wrap into a small size.
    Expect(reader.Left() == (std::uint64_t{count} + 1) * GlyphBytes + pixelCount,
           "its size does not match its " + std::to_string(count) + " glyphs and " + std::to_string(width) +
               " x " + std::to_string(height) + " texels");
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const AtlasGlyph fallback = ReadGlyph(reader, w, h);
    Expect(fallback.Codepoint == 0 && fallback.Glyph == 0, "its first glyph is not the missing glyph");
    std::vector<AtlasGlyph> glyphs;
    glyphs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        glyphs.push_back(ReadGlyph(reader, w, h));
        const AtlasGlyph& glyph = glyphs.back();
        // Strictly rising, so a repeated codepoint is refused too. The first glyph has no
        // predecessor, and || stops before the index is worked out.
        Expect(glyphs.size() == 1 || glyphs[glyphs.size() - 2].Codepoint < glyph.Codepoint,
               "its glyphs are not in codepoint order");
        Expect(glyph.Glyph == font.GlyphIndex(glyph.Codepoint),
               "a glyph of it is not the font's glyph of its letter");
    }
    const auto differences = reader.Take(static_cast<std::size_t>(pixelCount));
    std::vector<std::uint8_t> pixels(differences.begin(), differences.end());
    UndoRowDifferences(pixels, width);
    return {w, h, std::move(pixels), std::move(glyphs), fallback};
}

GlyphAtlas GlyphAtlasFile::Read(const std::filesystem::path& file, const Font& font) {
    std::error_code error;
    // The overload with an error code does not throw for a missing file, so the caller gets a
    // GameError that names it.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        throw GameError("cannot read the glyph atlas " + file.string() + ": " + error.message());
    }
    // Tested before the buffer is allocated; the limit comes to 17825792 bytes.
    if (size > MaxFileBytes) {
        throw GameError("the glyph atlas " + file.string() + " is larger than any atlas (" +
                        std::to_string(size) + " bytes)");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that gets fewer bytes than asked for fails, which catches a file that shrank after
    // its size was taken. An empty file passes here and Decode finds it cut short.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw GameError("cannot read the glyph atlas " + file.string());
    }
    try {
        return Decode(bytes, font);
    } catch (const GameError& refused) {
        throw GameError("the glyph atlas " + file.string() + " is refused: " + refused.what());
    }
}

void GlyphAtlasFile::Write(const std::filesystem::path& file, const GlyphAtlas& atlas, const Font& font) {
    // Encoding finishes in memory before the writer starts; a returned value is the reason for a
    // failure.
    if (const std::optional<std::string> reason = AtomicFileWriter(file).Write(Encode(atlas, font))) {
        throw GameError("the glyph atlas " + file.string() + " " + *reason);
    }
}

} // namespace Platform::Ui
