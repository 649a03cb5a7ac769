/*
 * Decides whether a GL_RENDERER string belongs to a software renderer by looking for known names
 * in a lower-case copy of it.
 */
#include "Platform/Render/SoftwareGl.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace Platform {

namespace {

// Lower case; matched anywhere in the string ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Google SwiftShader", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...))").
constexpr std::array<std::string_view, 6> SoftwareNames{"llvmpipe",
                                                        "softpipe",
                                                        "swiftshader",
                                                        "software rasterizer",
                                                        "microsoft basic render driver",
                                                        "apple software renderer"};

} // namespace

// "Google SwiftShader" becomes "google swiftshader", which contains "swiftshader", so the answer
// is true; an empty string contains none of the names and gives false. The lambda takes unsigned
// char because std::tolower is undefined for negative values, which a plain char may hold.
bool SoftwareGl::Names(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(SoftwareNames.begin(), SoftwareNames.end(),
                       [&lower](std::string_view name) { return lower.find(name) != std::string::npos; });
}

} // namespace Platform
