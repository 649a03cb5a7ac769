#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the effect types that files may name: the component ParticleSystem.
void RegisterEffectsTypes(ComponentRegistry& registry);

} // namespace Platform
