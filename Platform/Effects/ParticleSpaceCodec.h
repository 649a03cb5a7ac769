#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Effects/ParticleSpace.h"

namespace Platform {

// A particle system's space in a file: "World" or "Local".
template <>
struct FieldCodec<ParticleSpace> : NamedEnumCodec<ParticleSpace, ParticleSpaceNames> {};

} // namespace Platform
