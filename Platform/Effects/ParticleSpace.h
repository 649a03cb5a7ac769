#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// Where a particle system's particles move: in the world (left behind when the object moves on,
// as smoke is) or in the object's frame (carried along with it).
enum class ParticleSpace { World, Local };

// "World" or "Local" as files write them; nothing for another name.
std::optional<ParticleSpace> ParticleSpaceNamed(std::string_view name);

} // namespace Platform
