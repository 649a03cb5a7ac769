/*
 * Gives each font face its glyph atlas and GL texture, both made on first request and kept
 * afterwards. Texture asks Atlas for the pixels, and Atlas falls to Choose while the face's slot
 * is still null. Choose tries the file under the asset folder and otherwise borrows the
 * process-wide SharedAtlas. The folder must therefore be set through ReadFrom before a face is
 * first requested, since a later call has no effect on a face already chosen.
 */
#include "Platform/Ui/GlGlyphTextures.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/GlyphAtlasFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Platform::Ui {

namespace {

std::size_t IndexOf(FontFace face) {
    return face == FontFace::Bold ? 1 : 0;
}

std::string CodepointName(char32_t codepoint) {
    // Eight hexadecimal digits at most for 32 bits, so "U+", the digits and the terminator take up
    // to 11 of the 16 characters.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    return name;
}

} // namespace

GlGlyphTextures::GlGlyphTextures() = default;

GlGlyphTextures::~GlGlyphTextures() = default;

void GlGlyphTextures::ReadFrom(const std::filesystem::path& assets) {
    if (!_assets) {
        _assets = assets;
    }
}

const GlyphAtlas& GlGlyphTextures::SharedAtlas(FontFace face) {
    if (face == FontFace::Bold) {
        // A static in each branch builds a face only when that face is asked for.
        static const GlyphAtlas bold(Font::Shared(FontFace::Bold), U"");
        return bold;
    }
    static const GlyphAtlas regular(Font::Shared(FontFace::Regular), U"");
    return regular;
}

const GlyphAtlas& GlGlyphTextures::Atlas(FontFace face) {
    const GlyphAtlas* atlas = _atlases[IndexOf(face)];
    return atlas != nullptr ? *atlas : Choose(face);
}

// The shipped atlas is the same as the one built here from the same font, at a small part of the
// cost; a missing or refused one costs the start that build, which the warning says.
const GlyphAtlas& GlGlyphTextures::Choose(FontFace face) {
    const std::size_t index = IndexOf(face);
    if (_assets) {
        const std::filesystem::path file = GlyphAtlasFile::PathIn(*_assets, face);
        try {
            _read[index] = GlyphAtlasFile::Read(file, Font::Shared(face));
            // Points into this object's own _read, so the entry must not be reset or moved while
            // the pointer is in use. If Read throws, neither slot has been assigned and the shared
            // atlas fills the pointer below.
            _atlases[index] = &*_read[index];
            return *_atlases[index];
        } catch (const GameError& error) {
            Log::Warning(std::string(error.what()) + "; the atlas is built instead (run make assets)");
        }
    }
    _atlases[index] = &SharedAtlas(face);
    return *_atlases[index];
}

GLuint GlGlyphTextures::Texture(FontFace face) {
    std::optional<GlTexture>& texture = _textures[IndexOf(face)];
    if (!texture) {
        const GlyphAtlas& atlas = Atlas(face);
        texture = GlTexture::SingleChannel(atlas.Width(), atlas.Height(), atlas.Pixels());
    }
    return texture->Id();
}

void GlGlyphTextures::NoteMissing(char32_t codepoint) {
    // The list stays sorted because a new letter goes in exactly where the search stopped; the
    // same search finds duplicates.
    const auto at = std::lower_bound(_missing.begin(), _missing.end(), codepoint);
    if (at != _missing.end() && *at == codepoint) {
        return;
    }
    _missing.insert(at, codepoint);
    Log::Warning("The glyph atlas has no glyph for " + CodepointName(codepoint) +
                 "; it is drawn as the font's missing glyph");
}

} // namespace Platform::Ui
