#include "Platform/Ui/GlGlyphTextures.h"

#include "Platform/Core/Log.h"
#include "Platform/Ui/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Platform::Ui {

namespace {

std::size_t IndexOf(FontFace face) {
    return face == FontFace::Bold ? 1 : 0;
}

std::string CodepointName(char32_t codepoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    return name;
}

} // namespace

GlGlyphTextures::GlGlyphTextures() {
    for (const FontFace face : {FontFace::Regular, FontFace::Bold}) {
        // A font that cannot be read fails here unseen (the task drops its error), and again, with
        // its error, when drawn.
        _building[IndexOf(face)] = BackgroundTask([face] { SharedAtlas(face); });
    }
}

GlGlyphTextures::~GlGlyphTextures() = default;

const GlyphAtlas& GlGlyphTextures::SharedAtlas(FontFace face) {
    if (face == FontFace::Bold) {
        static const GlyphAtlas bold(Font::Shared(FontFace::Bold), U"");
        return bold;
    }
    static const GlyphAtlas regular(Font::Shared(FontFace::Regular), U"");
    return regular;
}

const GlyphAtlas& GlGlyphTextures::Atlas(FontFace face) {
    return SharedAtlas(face);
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
    const auto at = std::lower_bound(_missing.begin(), _missing.end(), codepoint);
    if (at != _missing.end() && *at == codepoint) {
        return;
    }
    _missing.insert(at, codepoint);
    Log::Warning("The glyph atlas has no glyph for " + CodepointName(codepoint) +
                 "; it is drawn as the font's missing glyph");
}

} // namespace Platform::Ui
