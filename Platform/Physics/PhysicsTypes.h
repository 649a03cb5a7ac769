#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the physics components that templates may name: SphereCollider and BoxCollider.
void RegisterPhysicsTypes(ComponentRegistry& registry);

} // namespace Platform
