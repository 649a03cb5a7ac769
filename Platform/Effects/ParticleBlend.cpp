/*
 * Turns the exact, case-sensitive names "Alpha" and "Additive" into their blends, other text into
 * nothing.
 */
#include "Platform/Effects/ParticleBlend.h"

namespace Platform {

std::optional<ParticleBlend> ParticleBlendNamed(std::string_view name) {
    if (name == "Alpha") {
        return ParticleBlend::Alpha;
    }
    if (name == "Additive") {
        return ParticleBlend::Additive;
    }
    return std::nullopt;
}

} // namespace Platform
