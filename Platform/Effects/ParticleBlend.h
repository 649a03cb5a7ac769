#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// How a particle system's quads are drawn over the picture: blended by their alpha, or added to
// what is there (glows and sparks).
enum class ParticleBlend { Alpha, Additive };

// "Alpha" or "Additive" as files write them; nothing for another name.
std::optional<ParticleBlend> ParticleBlendNamed(std::string_view name);

} // namespace Platform
