#pragma once

#include <memory>

namespace Platform {

class Object;

// Shared by an object and every Ref to it; Target becomes null when the object is destroyed.
struct ObjectLife {
    Object* Target;
};

// Base of everything a Ref can point at: game objects and components. Each object has its own
// identity; a copy is a new object.
class Object {
public:
    Object() : _life(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { _life->Target = nullptr; }

    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

private:
    std::shared_ptr<ObjectLife> _life;
};

} // namespace Platform
