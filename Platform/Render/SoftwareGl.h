#pragma once

#include <string_view>

namespace Platform {

// Tells a GL that draws on the CPU from one that has a GPU, by its GL_RENDERER string: Mesa's
// llvmpipe and softpipe, the older "Software Rasterizer", Google's SwiftShader, Windows' and Apple's software
// renderers. On those every sample and every rasteriser thread's wake-up is the player's CPU time.
class SoftwareGl {
public:
    static bool Names(std::string_view glRenderer);
};

} // namespace Platform
