#pragma once

#include "Platform/Core/PlatformEvent.h"

#include <vector>

namespace Platform {

class AudioDevice;
class CameraRenderer;
class DownloadOffer;
class FrameSource;
class LifeCycleListener;
class Scene;

// What a platform gives the host: its events, its drawing, and how its frames are timed.
class Backend {
public:
    virtual ~Backend() = default;

    // The host hands over its scene (services set, not started) and the listener that a platform
    // callback calls when it cannot wait for the next frame; Disconnect comes before either goes.
    virtual void Connect(Scene& /*scene*/, LifeCycleListener& /*listener*/) {}
    virtual void Disconnect() {}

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

    // The backend's own sound output, or null: the host then lends the scene its recorder.
    virtual AudioDevice* Audio() { return nullptr; }
    // What draws a camera on demand for the scene, or null when the backend draws nothing.
    virtual CameraRenderer* OnDemandRenderer() { return nullptr; }
    // What reads back the frames drawn, or null when the backend keeps none.
    virtual FrameSource* Frames() { return nullptr; }
    // Where files for the player are offered, or null when they go into the desktop folder.
    virtual DownloadOffer* Downloads() { return nullptr; }
};

} // namespace Platform
