#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the physics components that templates may name: SphereCollider, BoxCollider and ContactBody.
void RegisterPhysicsTypes(ComponentRegistry& registry);

} // namespace Platform
