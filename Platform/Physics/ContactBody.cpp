/*
 * Registers the component with its layer mask as a field of raw bits.
 */
#include "Platform/Physics/ContactBody.h"

#include "Platform/Assets/ComponentRegistry.h"

namespace Platform {

void ContactBody::Register(ComponentRegistry& registry) {
    registry.Register<ContactBody>("ContactBody").Field("Mask", &ContactBody::_mask);
}

} // namespace Platform
