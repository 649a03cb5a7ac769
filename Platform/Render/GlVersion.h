#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// What a context's GL_VERSION string says: "OpenGL ES 3.2 Mesa 22.3.6" (GL ES, also behind
// WebGL 2), "OpenGL ES-CM 1.1" (the fixed-function profiles), or "4.6 Core Profile" (desktop GL).
struct GlVersion {
    bool Es = false;
    int Major = 0;
    int Minor = 0;

    // Nothing for a text that is none of those.
    static std::optional<GlVersion> Parse(std::string_view text);
};

// Raises GameError saying what is missing unless `versionText` (GL_VERSION; null when no context
// is current) names OpenGL ES 3.0 or later: the renderer's shaders are GLSL ES 3.00.
void RequireGlEs3(const char* versionText);

} // namespace Platform
