#pragma once

#include "Platform/Core/PlatformEvent.h"

#include <vector>

namespace Platform {

class Backend;
class Scene;

// The frame loop: runs a scene on a backend, one frame at a time, in the fixed order of phases.
class Player {
public:
    Player(Scene& scene, Backend& backend);

    // Start-up: creation, enabling, one resume to all.
    void Start();
    // Runs one frame unless the application is paused or has quit; returns whether a frame ran.
    bool RunFrame();
    // Runs up to `frames` frames; returns how many ran.
    int Step(int frames);

    // The life-cycle notifications, delivered at once: a backend's events come through here at the
    // start of a frame, and a platform callback that must not wait for one calls them directly.
    // A pause or resume that changes nothing, anything after the quit and a pause or resume before
    // the start are no news; a quit before the start ends the loop without OnQuit (nothing was made).
    void Pause();
    void Resume();
    void Quit();

    bool Paused() const { return _paused; }
    bool HasQuit() const { return _quit; }

private:
    void HandleEvents();

    Scene& _scene;
    Backend& _backend;
    std::vector<PlatformEvent> _events;
    bool _paused = false;
    bool _quit = false;
};

} // namespace Platform
