// A glyph atlas file (Fonts/*.glyphs) as a start reads it, against the interface's regular font:
// refused with a GameError, or an atlas that holds what the file said and writes the same bytes back.
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Core/GameError.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlyphAtlasFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using Platform::Ui::GlyphAtlas;
using Platform::Ui::GlyphAtlasFile;

const Fuzz::FuzzFolder& Folder() {
    static const Fuzz::FuzzFolder folder;
    return folder;
}

const Platform::Ui::Font& Regular() {
    return Platform::Ui::Font::Shared(Platform::Ui::FontFace::Regular);
}

void CheckHolds(const GlyphAtlas& atlas, std::span<const std::uint8_t> bytes) {
    Fuzz::Check(atlas.Pixels().size() == static_cast<std::size_t>(atlas.Width()) * atlas.Height(),
                "an atlas whose texels do not fill its size");
    for (const auto& glyph : atlas.Glyphs()) {
        Fuzz::Check(&atlas.Find(glyph.Codepoint) == &glyph, "a glyph the atlas cannot find");
        Fuzz::Check(glyph.UvMin.x >= 0.0f && glyph.UvMin.y >= 0.0f && glyph.UvMax.x <= 1.0f &&
                        glyph.UvMax.y <= 1.0f,
                    "a glyph outside the texture");
    }
    const auto again = GlyphAtlasFile::Encode(atlas, Regular());
    Fuzz::Check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                "an atlas that does not write back the bytes it was read from");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Regular();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes{data, size};
    const auto file = Folder().Write("Fuzzed.glyphs", bytes);
    // Anything but a GameError escapes and is the fuzzer's crash: the game catches only that.
    try {
        CheckHolds(GlyphAtlasFile::Read(file, Regular()), bytes);
    } catch (const Platform::GameError&) {
    }
    return 0;
}
