#pragma once

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/Player.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/Screen.h"

#include <cstdint>
#include <optional>

namespace Platform {

struct HeadlessOptions {
    double FrameSeconds = 1.0 / 30.0;
    std::uint32_t Seed = 1;
    // The local date-time at game time 0, in ticks; the real one when not given.
    std::optional<std::int64_t> LocalTimeTicks = std::nullopt;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
};

// A scene on the headless backend, stepped by tests and scripted runs. The local date-time
// advances with game time, so a run repeats exactly. Its screen has the options' size and its
// device knows nothing of the machine it runs on ("Desktop", English, "."); tests set both.
class HeadlessPlayer {
public:
    explicit HeadlessPlayer(const HeadlessOptions& options = {});
    ~HeadlessPlayer();
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    Platform::Scene& Scene() { return _scene; }
    HeadlessBackend& Backend() { return _backend; }
    Platform::Player& Player() { return _player; }
    Platform::Screen& Screen() { return _screen; }
    Platform::Device& Device() { return _device; }
    const HeadlessOptions& Options() const { return _options; }

    void Start() { _player.Start(); }
    // Runs up to `frames` frames (none while paused); returns how many ran.
    int Step(int frames = 1) { return _player.Step(frames); }

    // Notifications that reach the scene at the start of the next frame, in the order sent.
    void SendPause() { _backend.Push({PlatformEvent::Kind::Pause}); }
    void SendResume() { _backend.Push({PlatformEvent::Kind::Resume}); }
    void SendQuit() { _backend.Push({PlatformEvent::Kind::Quit}); }

    bool Paused() const { return _player.Paused(); }
    bool HasQuit() const { return _player.HasQuit(); }

private:
    HeadlessOptions _options;
    HeadlessBackend _backend;
    Platform::Scene _scene;
    Platform::Screen _screen;
    Platform::Device _device;
    Platform::Player _player;
};

} // namespace Platform
