/*
 * Turns the exact, case-sensitive names "World" and "Local" into their spaces, other text into
 * nothing.
 */
#include "Platform/Effects/ParticleSpace.h"

namespace Platform {

std::optional<ParticleSpace> ParticleSpaceNamed(std::string_view name) {
    if (name == "World") {
        return ParticleSpace::World;
    }
    if (name == "Local") {
        return ParticleSpace::Local;
    }
    return std::nullopt;
}

} // namespace Platform
