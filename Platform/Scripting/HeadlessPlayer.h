#pragma once

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/HeadlessOptions.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace Platform {

// A host on the headless backend, stepped by tests and scripted runs. The local date-time advances
// with game time, so a run repeats exactly (paced, with the options' wall clock instead). Its screen has the
// options' size and its device knows nothing of the machine it runs on ("Desktop", English, "."); tests set
// both.
class HeadlessPlayer {
public:
    // The options' ad key moves on to the host; Options() keeps none.
    explicit HeadlessPlayer(HeadlessOptions options = {});

    Platform::Host& Host() { return _host; }
    Platform::Scene& Scene() { return _host.Scene(); }
    HeadlessBackend& Backend() { return static_cast<HeadlessBackend&>(_host.Backend()); }
    Platform::Player& Player() { return _host.Player(); }
    Platform::Screen& Screen() { return _host.Screen(); }
    Platform::Device& Device() { return _host.Device(); }
    const HeadlessOptions& Options() const { return _options; }

    void Start() { _host.Start(); }
    // Runs up to `frames` frames (none while paused); returns how many ran.
    int Step(int frames = 1) { return _host.Step(frames); }

    // Notifications that reach the scene at the start of the next frame, in the order sent.
    void SendPause() { Backend().Push({PlatformEvent::Kind::Pause}); }
    void SendResume() { Backend().Push({PlatformEvent::Kind::Resume}); }
    void SendQuit() { Backend().Push({PlatformEvent::Kind::Quit}); }
    // The pointer in the game's pixels (the screen's rendering resolution, origin top left), where
    // the native backend hands on a mouse's or a finger's point.
    void SendPress(glm::vec2 position) { Backend().Push({PlatformEvent::Kind::PointerDown, position}); }
    void SendMove(glm::vec2 position) { Backend().Push({PlatformEvent::Kind::PointerMove, position}); }
    void SendRelease(glm::vec2 position) { Backend().Push({PlatformEvent::Kind::PointerUp, position}); }
    // The mouse wheel turned `notches` (positive upwards) with the pointer at `position`.
    void SendWheel(glm::vec2 position, float notches) {
        Backend().Push({PlatformEvent::Kind::PointerWheel, position, notches});
    }

    bool Paused() const { return _host.Paused(); }
    bool HasQuit() const { return _host.HasQuit(); }

private:
    HeadlessOptions _options;
    Platform::Host _host;
};

} // namespace Platform
