#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform {

// Where a particle system's particles move: in the world (left behind when the object moves on,
// as smoke is) or in the object's frame (carried along with it).
enum class ParticleSpace { World, Local };

// The names files write.
inline constexpr EnumName<ParticleSpace> ParticleSpaceNames[] = {{"World", ParticleSpace::World},
                                                                 {"Local", ParticleSpace::Local}};

} // namespace Platform
