#pragma once

namespace Platform {

class Component;
class Scene;

// The frame's contact phase as the scene sees it; Platform/Physics implements it and the host
// lends it to the scene (Services::Contacts).
class ContactPhase {
public:
    virtual ~ContactPhase() = default;

    // Finds the contacts that began and ended since the last frame and delivers them.
    virtual void Dispatch(Scene& scene) = 0;
    // A collider leaves the scene's contacts (disabled, deactivated or destroyed): what it touched
    // is told at once, while its object still exists.
    virtual void Depart(Component& collider) = 0;
};

} // namespace Platform
