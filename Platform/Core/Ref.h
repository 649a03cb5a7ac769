#pragma once

#include "Platform/Core/Object.h"

#include <memory>
#include <type_traits>

namespace Platform {

namespace Detail {
class CloneContext;
}

// Type-erased part of Ref: the shared life of the target, and the hook that lets Instantiate
// re-point references inside a copied hierarchy at the copy. Every copy or move of a reference,
// constructed or assigned, is noted while a hierarchy is being copied.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target) : _life(target != nullptr ? target->Life() : nullptr) {}
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();

    Object* Target() const { return _life != nullptr ? _life->Target : nullptr; }
    void Reset() { _life.reset(); }

private:
    friend class Detail::CloneContext;
    void NoteInCopy();

    std::shared_ptr<Detail::ObjectLife> _life;
};

// A weak reference to a game object or component: tests false once its target is destroyed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) : RefBase(AsObject(target)) {}
    Ref(T& target) : RefBase(AsObject(&target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const { return static_cast<T*>(Target()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Target() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static const Object* AsObject(const T* target) { return target; }
};

} // namespace Platform
