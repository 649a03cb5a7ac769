#pragma once

namespace Platform {

class Object;

namespace Detail {

// Shared by an object and every Ref to it; Target becomes null when the object is destroyed.
struct ObjectLife {
    Object* Target;
};

} // namespace Detail
} // namespace Platform
