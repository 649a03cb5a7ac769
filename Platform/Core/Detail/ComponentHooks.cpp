/*
 * Delivers pointer and contact hooks either to one component or to those components of an object
 * that may receive them. The object overloads pass a small lambda to ToEnabledComponents, which
 * filters with Receives and hands each match to the component overload, where Guarded makes the
 * hook call. The component overloads do not filter, so a caller that already holds a component
 * decides for itself whether it should receive the hook.
 */
#include "Platform/Core/Detail/ComponentHooks.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Detail/Guarded.h"
#include "Platform/Core/GameObject.h"

namespace Platform::Detail {

// All three conditions must hold: a component that counts as enabled is still passed over until
// EnableDelivered is set, and one marked Removed is passed over even if it is still in the
// object's list.
bool ComponentHooks::Receives(const Component& component) {
    return component._book->EnableDelivered && !component._book->Removed && component.IsActiveAndEnabled();
}

// By index: a hook may add components to the object.
template <class Each>
void ComponentHooks::ToEnabledComponents(GameObject& object, Each each) {
    // Size and activity are read again on each pass. If the first of three components deactivates
    // the object in its hook, the other two get nothing.
    for (std::size_t i = 0; i < object.Components().size() && object.ActiveInHierarchy(); ++i) {
        // This refers to the component, not to its slot in the vector, so it stays valid when a
        // hook adds a component and the vector reallocates.
        Component& component = *object.Components()[i];
        if (Receives(component)) {
            each(component);
        }
    }
}

void ComponentHooks::PointerDown(Component& component, const PointerEvent& event) {
    Guarded([&] { component.OnPointerDown(event); });
}

void ComponentHooks::PointerDrag(Component& component, const PointerEvent& event) {
    Guarded([&] { component.OnPointerDrag(event); });
}

void ComponentHooks::PointerUp(Component& component, const PointerEvent& event) {
    Guarded([&] { component.OnPointerUp(event); });
}

void ComponentHooks::ContactBegin(Component& component, GameObject& other) {
    Guarded([&] { component.OnContactBegin(other); });
}

void ComponentHooks::ContactEnd(Component& component, GameObject& other) {
    Guarded([&] { component.OnContactEnd(other); });
}

// The guard sits inside the loop, around each component's call, so one that throws does not keep
// the hook from those after it.
void ComponentHooks::PointerDown(GameObject& object, const PointerEvent& event) {
    ToEnabledComponents(object, [&](Component& component) { PointerDown(component, event); });
}

void ComponentHooks::PointerDrag(GameObject& object, const PointerEvent& event) {
    ToEnabledComponents(object, [&](Component& component) { PointerDrag(component, event); });
}

void ComponentHooks::PointerUp(GameObject& object, const PointerEvent& event) {
    ToEnabledComponents(object, [&](Component& component) { PointerUp(component, event); });
}

void ComponentHooks::ContactBegin(GameObject& object, GameObject& other) {
    ToEnabledComponents(object, [&](Component& component) { ContactBegin(component, other); });
}

void ComponentHooks::ContactEnd(GameObject& object, GameObject& other) {
    ToEnabledComponents(object, [&](Component& component) { ContactEnd(component, other); });
}

} // namespace Platform::Detail
