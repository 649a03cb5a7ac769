#pragma once

#include "Platform/Core/PlatformEvent.h"

namespace Platform {

class Scene;

// The frame's pointer phase as the scene sees it; Platform/Input implements it and the host lends
// it to the scene (Services::Pointer), so that the core knows neither widgets nor colliders.
class PointerPhase {
public:
    virtual ~PointerPhase() = default;

    // A press, move or release from the backend, at the start of the frame.
    virtual void Take(const PlatformEvent& event) = 0;
    // Delivers what the frame's pointer events and a held pointer mean.
    virtual void Dispatch(Scene& scene) = 0;
};

} // namespace Platform
