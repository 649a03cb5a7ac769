/*
 * Hands one registry to each physics component in turn; a further component needs its own Register
 * call here.
 */
#include "Platform/Physics/PhysicsTypes.h"

#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/ContactBody.h"
#include "Platform/Physics/SphereCollider.h"

namespace Platform {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    SphereCollider::Register(registry);
    BoxCollider::Register(registry);
    ContactBody::Register(registry);
}

} // namespace Platform
