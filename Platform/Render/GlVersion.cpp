/*
 * Decides from a GL_VERSION string whether the context is recent enough. RequireGlEs3 turns away a
 * missing string, has Parse read the rest, then tests for unreadable text, desktop GL and a low
 * major version in that order. Each failure ends in Refuse, which throws.
 */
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
    // The end test comes before the dereference, so a bare "3" is refused without reading past the
    // view.
    if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') {
        return std::nullopt;
    }
    // Text after the minor number is ignored: "3.2 Mesa 22.3.6" gives 3 and 2.
    const auto minor = std::from_chars(major.ptr + 1, end, version.Minor);
    if (minor.ec != std::errc()) {
        return std::nullopt;
    }
    return version;
}

std::string Describe(const GlVersion& version) {
    std::string text(version.Es ? "OpenGL ES " : "desktop OpenGL ");
    text.append(std::to_string(version.Major)).append(".").append(std::to_string(version.Minor));
    return text;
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
    // This refuses "OpenGL ES3.0", and also an empty rest, so substr(1) has a character to skip.
    if (!text.starts_with(' ')) {
        return std::nullopt;
    }
    return ParseNumbers(text.substr(1), true);
}

namespace {

// The messages are appended piece by piece: GCC 12 in Release warns falsely about "..." + std::string.
[[noreturn]] void Refuse(std::string_view reason, std::string_view versionText = {},
                         std::string_view after = {}) {
    std::string message("OpenGL ES 3.0 is needed; ");
    message.append(reason);
    if (!versionText.empty()) {
        message.append("\"").append(versionText).append("\"");
    }
    message.append(after);
    throw GameError(message);
}

} // namespace

void RequireGlEs3(const char* versionText) {
    if (versionText == nullptr || *versionText == '\0') {
        Refuse("no GL context is current (it gives no GL_VERSION)");
    }
    const std::optional<GlVersion> version = GlVersion::Parse(versionText);
    // Refuse does not return, so the version holds a value from here on.
    if (!version) {
        Refuse("this context's version ", versionText, " cannot be read");
    }
    // Must come before the major test, which a desktop 4.6 would pass.
    if (!version->Es) {
        Refuse(std::string("this context offers ").append(Describe(*version)).append(" ("), versionText,
               "), not OpenGL ES");
    }
    // The minor number needs no test, as 3.0 is the lowest version with major 3.
    if (version->Major < 3) {
        Refuse(std::string("this context offers ").append(Describe(*version)).append(" ("), versionText, ")");
    }
}

} // namespace Platform
