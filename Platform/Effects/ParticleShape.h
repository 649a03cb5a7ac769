#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform {

// What a particle's quad shows: a soft round spot fading from its centre (dust, glows), a solid
// round disc with a crisp edge (leaves, confetti), a thin ring (a shock wave), or a four-pointed
// star (sparkles).
enum class ParticleShape { Soft, Disc, Ring, Star };

// The names files write.
inline constexpr EnumName<ParticleShape> ParticleShapeNames[] = {{"Soft", ParticleShape::Soft},
                                                                 {"Disc", ParticleShape::Disc},
                                                                 {"Ring", ParticleShape::Ring},
                                                                 {"Star", ParticleShape::Star}};

} // namespace Platform
