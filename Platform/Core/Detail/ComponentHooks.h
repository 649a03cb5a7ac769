#pragma once

#include "Platform/Core/PointerEvent.h"

namespace Platform {

class Component;
class GameObject;

namespace Detail {

// The pointer and contact hooks, for the input and physics code that delivers them. As the scene's
// own calls, an exception ends that call only and is logged.
class ComponentHooks {
public:
    static void PointerDown(Component& component, const PointerEvent& event);
    static void PointerDrag(Component& component, const PointerEvent& event);
    static void PointerUp(Component& component, const PointerEvent& event);
    static void ContactBegin(Component& component, GameObject& other);
    static void ContactEnd(Component& component, GameObject& other);

    // The same hook to every enabled component of `object`, while it stays active; components that
    // hooks add meanwhile are included.
    static void PointerDown(GameObject& object, const PointerEvent& event);
    static void PointerDrag(GameObject& object, const PointerEvent& event);
    static void PointerUp(GameObject& object, const PointerEvent& event);
    static void ContactBegin(GameObject& object, GameObject& other);
    static void ContactEnd(GameObject& object, GameObject& other);

private:
    // Enabled and alive: its OnEnable came and no OnDisable since.
    static bool Receives(const Component& component);
    template <class Each>
    static void ToEnabledComponents(GameObject& object, Each each);
};

} // namespace Detail
} // namespace Platform
