/*
 * Drives a scene one frame at a time: platform events, input and contacts, starts, updates and
 * routines, then drawing, destruction and the clock. The paused and quit flags decide whether a
 * frame runs; polled events and direct calls set them through the same methods.
 */
#include "Platform/Core/Player.h"

#include "Platform/Core/Backend.h"
#include "Platform/Core/BetweenFramesPhase.h"
#include "Platform/Core/PointerPhase.h"
#include "Platform/Core/Scene.h"

namespace Platform {

Player::Player(Scene& scene, Backend& backend) : _scene(scene), _backend(backend) {
    _events.reserve(64);
    // A real duration is known only once a frame has ended, so the first one runs on the nominal
    // value.
    _scene.Time().SetDeltaTime(static_cast<float>(_backend.NominalFrameDuration()));
}

void Player::Start() {
    _scene.MakeActive();
    _scene.Start();
}

void Player::HandleEvents() {
    _events.clear();
    _backend.PollEvents(_events);
    _scene.Keys().BeginFrame();
    for (const PlatformEvent& event : _events) {
        switch (event.Type) {
        case PlatformEvent::Kind::Pause:
            Pause();
            break;
        case PlatformEvent::Kind::Resume:
            Resume();
            break;
        case PlatformEvent::Kind::Quit:
            // Events behind a quit are dropped. A pause does not end the loop, so a resume later
            // in the same batch lets the frame run after all.
            Quit();
            return;
        case PlatformEvent::Kind::PointerDown:
        case PlatformEvent::Kind::PointerMove:
        case PlatformEvent::Kind::PointerUp:
        case PlatformEvent::Kind::PointerWheel:
            if (PointerPhase* pointer = _scene.Services().Pointer) {
                pointer->Take(event);
            }
            break;
        case PlatformEvent::Kind::KeyDown:
            _scene.Keys().Press(event.Key);
            break;
        }
    }
}

void Player::Pause() {
    if (_paused || _quit || !_scene.Started()) {
        return;
    }
    _paused = true;
    _scene.MakeActive();
    _scene.SendPause();
}

void Player::Resume() {
    if (!_paused || _quit || !_scene.Started()) {
        return;
    }
    _paused = false;
    _scene.MakeActive();
    _scene.SendResume();
}

void Player::Quit() {
    if (_quit) {
        return;
    }
    // Set before the notification, so a nested call returns at once. A quit before the start also
    // keeps RunFrame from starting the scene.
    _quit = true;
    // A scene that never started has made nothing to save.
    if (_scene.Started()) {
        _scene.MakeActive();
        _scene.SendQuit();
    }
}

bool Player::RunFrame() {
    if (_quit) {
        return false;
    }
    if (!_scene.Started()) {
        Start();
    }
    _scene.MakeActive();
    HandleEvents();
    // Checked after polling, so a paused game can still receive its resume; until then its time
    // stands still.
    if (_quit || _paused) {
        return false;
    }
    if (BetweenFramesPhase* phase = _scene.Services().BetweenFrames) {
        phase->Run(_scene);
    }
    _scene.DispatchPointer();
    _scene.DispatchContacts();
    _scene.RunStarts();
    _scene.RunUpdates();
    _scene.ResumeTimedRoutines();
    _backend.Render(_scene);
    _scene.ResumeEndOfFrameRoutines();
    _scene.DestroyQueued();
    // This frame's duration is the next one's delta: if EndFrame returns 0.02, the next updates
    // see 0.02.
    const double duration = _backend.EndFrame();
    _scene.Time().SetDeltaTime(static_cast<float>(duration));
    _scene.Time().AdvanceFrame(duration);
    return true;
}

int Player::Step(int frames) {
    int ran = 0;
    // Calls that run no frame count too: Step(5) on a game that stays paused polls five times and
    // returns 0.
    for (int i = 0; i < frames && !_quit; ++i) {
        ran += RunFrame() ? 1 : 0;
    }
    return ran;
}

} // namespace Platform
