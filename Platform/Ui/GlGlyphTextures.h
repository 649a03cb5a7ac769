#pragma once

#include "Platform/Render/GlTexture.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlyphAtlas.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace Platform::Ui {

// The glyph atlas of each face of the interface's font as a GL texture, uploaded the first time
// the face is drawn, and the letters that were drawn without a glyph of their own. A face's atlas
// is the one shipped in the asset folder (GlyphAtlasFile, `make assets`), read the first time the
// face is drawn; without an asset folder, or when its atlas is missing or made from another font,
// the atlas built once a process and shared, like the fonts (some 75 ms of CPU a face). Needs a
// current GL ES 3.0 context for Texture.
class GlGlyphTextures {
public:
    GlGlyphTextures();
    ~GlGlyphTextures();
    GlGlyphTextures(const GlGlyphTextures&) = delete;
    GlGlyphTextures& operator=(const GlGlyphTextures&) = delete;

    // The asset folder whose atlases the faces not drawn yet read; the first one given stays.
    void ReadFrom(const std::filesystem::path& assets);
    const GlyphAtlas& Atlas(FontFace face);
    GLuint Texture(FontFace face);

    // Notes a letter that the atlas lacks (it shows the font's missing glyph instead); the first
    // time for each letter, logs one warning naming it.
    void NoteMissing(char32_t codepoint);
    // Every letter noted so far, in codepoint order.
    std::span<const char32_t> Missing() const { return _missing; }

    // The shared atlas of a face: printable ASCII and every letter of the interface's languages.
    static const GlyphAtlas& SharedAtlas(FontFace face);

private:
    const GlyphAtlas& Choose(FontFace face);

    std::optional<std::filesystem::path> _assets;
    std::array<std::optional<GlyphAtlas>, 2> _read;
    std::array<const GlyphAtlas*, 2> _atlases{};
    std::array<std::optional<GlTexture>, 2> _textures;
    std::vector<char32_t> _missing;
};

} // namespace Platform::Ui
