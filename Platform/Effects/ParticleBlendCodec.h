#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Effects/ParticleBlend.h"

namespace Platform {

// A particle system's blend in a file: "Alpha" or "Additive".
template <>
struct FieldCodec<ParticleBlend> : NamedEnumCodec<ParticleBlend, ParticleBlendNames> {};

} // namespace Platform
