/*
 * Passes the registry on to ParticleSystem, which registers itself with its fields.
 */
#include "Platform/Effects/EffectsTypes.h"

#include "Platform/Effects/ParticleSystem.h"

namespace Platform {

void RegisterEffectsTypes(ComponentRegistry& registry) {
    ParticleSystem::Register(registry);
}

} // namespace Platform
