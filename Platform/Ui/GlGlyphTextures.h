#pragma once

#include "Platform/Core/BackgroundTask.h"
#include "Platform/Render/GlTexture.h"
#include "Platform/Ui/Font.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Platform::Ui {

class GlyphAtlas;

// The glyph atlas of each face of the interface's font as a GL texture, uploaded the first time
// the face is drawn, and the letters that were drawn without a glyph of their own. The atlases
// themselves are built once a process and shared, like the fonts: they never change. Needs a
// current GL ES 3.0 context for its whole life.
class GlGlyphTextures {
public:
    // Starts building the shared atlases on threads of their own (some 70 ms a face), so that the
    // first frame of text rarely waits for them; a build without threads builds them here.
    GlGlyphTextures();
    // Waits for those threads.
    ~GlGlyphTextures();
    GlGlyphTextures(const GlGlyphTextures&) = delete;
    GlGlyphTextures& operator=(const GlGlyphTextures&) = delete;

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
    std::array<BackgroundTask, 2> _building;
    std::array<std::optional<GlTexture>, 2> _textures;
    std::vector<char32_t> _missing;
};

} // namespace Platform::Ui
