#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Effects/ParticleShape.h"

namespace Platform {

// A particle system's shape in a file: "Soft", "Disc", "Ring" or "Star".
template <>
struct FieldCodec<ParticleShape> : NamedEnumCodec<ParticleShape, ParticleShapeNames> {};

} // namespace Platform
