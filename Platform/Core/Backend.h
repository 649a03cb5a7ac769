#pragma once

#include "Platform/Core/PlatformEvent.h"

#include <vector>

namespace Platform {

class Scene;

// What the frame loop asks of a platform: its events, drawing, and the pace of frames.
class Backend {
public:
    virtual ~Backend() = default;

    // Appends the events since the last call, in the order they happened.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    virtual void Render(Scene& scene) = 0;
    // Ends the frame (waiting for the frame rate's pace where there is one) and returns the frame's
    // duration in seconds of game time.
    virtual double EndFrame() = 0;
    // The duration that the first frame reports as the last one.
    virtual double NominalFrameDuration() const = 0;
};

} // namespace Platform
