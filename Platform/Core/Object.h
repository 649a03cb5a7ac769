#pragma once

#include "Platform/Core/Detail/ObjectLife.h"

#include <memory>

namespace Platform {

class RefBase;

namespace Detail {
class CloneContext;
}

// Base of everything a Ref can point at: game objects and components. Each object has its own
// identity; a copy is a new object.
class Object {
public:
    Object() : _life(std::make_shared<Detail::ObjectLife>(Detail::ObjectLife{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { _life->Target = nullptr; }

private:
    friend class RefBase;
    friend class Detail::CloneContext;

    const std::shared_ptr<Detail::ObjectLife>& Life() const { return _life; }

    std::shared_ptr<Detail::ObjectLife> _life;
};

} // namespace Platform
