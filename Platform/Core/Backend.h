#pragma once

#include "Platform/Core/PlatformEvent.h"

#include <vector>

namespace Platform {

class Scene;

// What a platform gives the host: its events, its drawing, and how its frames are timed.
class Backend {
public:
    virtual ~Backend() = default;

    // Appends the events since the last call, in the order they happened.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    virtual void Render(Scene& scene) = 0;
    // Ends the frame and returns its duration in seconds of game time.
    virtual double EndFrame() = 0;
    // The duration that the first frame reports as the last one.
    virtual double NominalFrameDuration() const = 0;
    // A paced backend shows frames to a person: the host waits between them for the target frame
    // rate. An unpaced one (tests, scripted runs) runs the next frame at once.
    virtual bool Paced() const { return false; }
};

} // namespace Platform
