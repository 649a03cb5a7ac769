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

    // The life cycle at once, for a platform callback that cannot wait for the next frame (a phone
    // saves in its background event before the system stops the app). Each is delivered once:
    // a second pause, a resume while not paused and anything after the quit are ignored.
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
