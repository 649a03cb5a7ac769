#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Physics/LayerMask.h"

#include <cstdint>

namespace Platform {

class ComponentRegistry;

// Makes the colliders of its object report contacts (OnContactBegin/End to the components of both
// objects) with the colliders of other objects whose layer is in its mask. Two colliders touch when
// either side's body reports the other's layer.
class ContactBody : public ComponentOf<ContactBody> {
public:
    LayerMask Mask() const { return LayerMask::FromBits(_mask); }
    void SetMask(LayerMask mask) { _mask = mask.Bits(); }

    static void Register(ComponentRegistry& registry);

private:
    // Bit n for layer n; every layer unless told.
    std::uint32_t _mask = LayerMask::Everything().Bits();
};

} // namespace Platform
