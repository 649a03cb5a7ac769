#include "Platform/Render/GlVersion.h"

#include "Platform/Core/GameError.h"

#include <charconv>
#include <string>

namespace Platform {

namespace {

constexpr std::string_view EsPrefix = "OpenGL ES";

// Reads "MAJOR.MINOR" at the start of `text`.
std::optional<GlVersion> ParseNumbers(std::string_view text, bool es) {
    GlVersion version{.Es = es};
    const char* const end = text.data() + text.size();
    const auto major = std::from_chars(text.data(), end, version.Major);
    if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') {
        return std::nullopt;
    }
    const auto minor = std::from_chars(major.ptr + 1, end, version.Minor);
    if (minor.ec != std::errc()) {
        return std::nullopt;
    }
    return version;
}

std::string Describe(const GlVersion& version) {
    return std::string(version.Es ? "OpenGL ES " : "desktop OpenGL ") + std::to_string(version.Major) + "." +
           std::to_string(version.Minor);
}

} // namespace

std::optional<GlVersion> GlVersion::Parse(std::string_view text) {
    if (!text.starts_with(EsPrefix)) {
        return ParseNumbers(text, false);
    }
    text.remove_prefix(EsPrefix.size());
    // The fixed-function profiles write "OpenGL ES-CM 1.1" or "OpenGL ES-CL 1.1".
    if (text.starts_with("-CM") || text.starts_with("-CL")) {
        text.remove_prefix(3);
    }
    if (!text.starts_with(' ')) {
        return std::nullopt;
    }
    return ParseNumbers(text.substr(1), true);
}

void RequireGlEs3(const char* versionText) {
    constexpr std::string_view Needed = "OpenGL ES 3.0 is needed; ";
    if (versionText == nullptr || *versionText == '\0') {
        throw GameError(std::string(Needed) + "no GL context is current (it gives no GL_VERSION)");
    }
    const std::string quoted = "\"" + std::string(versionText) + "\"";
    const std::optional<GlVersion> version = GlVersion::Parse(versionText);
    if (!version) {
        throw GameError(std::string(Needed) + "this context's version " + quoted + " cannot be read");
    }
    if (!version->Es) {
        throw GameError(std::string(Needed) + "this context offers " + Describe(*version) + " (" + quoted +
                        "), not OpenGL ES");
    }
    if (version->Major < 3) {
        throw GameError(std::string(Needed) + "this context offers " + Describe(*version) + " (" + quoted +
                        ")");
    }
}

} // namespace Platform
