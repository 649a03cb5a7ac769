#pragma once

#include "Platform/Core/Component.h"

#include <cstdint>

namespace Platform {

namespace Detail {
std::uint32_t NextListedTypeId();
}

// The number of the scene's list of enabled components of type T.
template <class T>
std::uint32_t ListedTypeId() {
    static const std::uint32_t id = Detail::NextListedTypeId();
    return id;
}

// Opts a component class into a list that the scene keeps of its enabled components on active
// objects (Scene::Enabled<T>), so that a frame walks them without searching the tree. Written in
// place of the base class, once:
//     class Collider : public Platform::Listed<Collider> { ... };
//     class SphereCollider : public Platform::ComponentOf<SphereCollider, Collider> { ... };
//     class Camera : public Platform::ComponentOf<Camera, Platform::Listed<Camera>> { ... };
// Classes derived from a listed one are in its list too; a class may be listed below another
// listed one (Listed<Button, PointerTarget>) and is then in both lists.
template <class T, class Base = Component>
class Listed : public Base {
public:
    using ListedAs = T;
    static constexpr std::size_t ListedDepth = Base::ListedDepth + 1;
    static_assert(ListedDepth <= Component::MaxListedTypes, "a component is in at most four lists");

    void CollectListedTypes(Component::ListedTypeIds& into) const override {
        Base::CollectListedTypes(into);
        into.Ids[into.Count++] = ListedTypeId<T>();
    }
};

} // namespace Platform
