#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform {

// How a particle system's quads are drawn over the picture: blended by their alpha, or added to
// what is there (glows and sparks).
enum class ParticleBlend { Alpha, Additive };

// The names files write.
inline constexpr EnumName<ParticleBlend> ParticleBlendNames[] = {{"Alpha", ParticleBlend::Alpha},
                                                                 {"Additive", ParticleBlend::Additive}};

} // namespace Platform
