#pragma once

#include "Platform/Ads/AdNetworks.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/Backend.h"
#include "Platform/Core/LifeCycleListener.h"
#include "Platform/Core/Player.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/Screen.h"
#include "Platform/Host/HostOptions.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Physics/ContactPass.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

// Runs the game on any backend: owns the scene and everything the scene is lent (preference store,
// asset loader, screen, device, audio device: the backend's own when it has one, else a recorder),
// the frame loop and its pacing. The services are members declared before the scene, so they
// outlive it: components still reach them from OnDestroy.
//
// A backend's life-cycle events arrive at the start of a frame; a platform callback that must act
// before it returns (a phone that stops the app right after "going to the background") calls
// PauseNow, ResumeNow or QuitNow (the host is the backend's LifeCycleListener), which deliver the
// notification and its save at once. The audio device is updated once a frame with the game time
// and paused and resumed with the game.
//
// A pause whose save failed tries it again briefly (the system may stop the app right after a
// pause), and at quit the store is made durable the same way; a quit that still cannot save says
// that the progress was not saved, where and why, and the host reports the session as lost.
class Host : public LifeCycleListener {
public:
    enum class Ending { Saved, ProgressLost };

    // The options' ad key moves on to the ad networks' services, and the options keep none: pass
    // them as a temporary (or moved) so that the caller keeps none either.
    Host(std::unique_ptr<Platform::Backend> backend, HostOptions options,
         std::unique_ptr<PreferenceStore> store = nullptr, std::unique_ptr<AssetLoader> assets = nullptr);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Platform::Scene& Scene() { return _scene; }
    Platform::Backend& Backend() { return *_backend; }
    Platform::Player& Player() { return _player; }
    Platform::Screen& Screen() { return *_screen; }
    Platform::Device& Device() { return _device; }
    // The recorder: the audio device lent to the scene unless the backend has its own.
    HeadlessAudioDevice& HeadlessAudio() { return _audio; }
    // The audio device lent to the scene; null once a test has lent it none.
    AudioDevice* Audio() const { return _scene.Services().Audio; }
    // The scene's pointer and contact phases.
    PointerDispatcher& Pointer() { return _pointer; }
    ContactPass& Contacts() { return _contacts; }
    // The ad networks lent to the scene (Services::Ads), run between frames.
    Ads::AdNetworks& AdNetworks() { return *_ads; }
    // Null when the host was given none.
    PreferenceStore* Preferences() const { return _scene.Services().Preferences; }

    // Start-up: creation, enabling, one resume to all.
    void Start() { _player.Start(); }
    // Runs one frame unless paused or quit (starting the scene first if needed); returns whether
    // one ran. The frame that delivers a quit also settles its save.
    bool RunFrame();
    // Runs up to `frames` frames; returns how many ran.
    int Step(int frames = 1);
    // The loop of a whole run: frames (paced when the backend is) until the game quits, a quit
    // signal arrives (see QuitSignals) or, when `frames` > 0, that many frames have passed; then
    // quits. Returns whether the session was saved.
    Ending Run(long frames = 0);

    void PauseNow() override;
    void ResumeNow() override;
    void QuitNow() override;

    // The last frame the backend drew (GameError when it keeps none).
    Texture2D LastFrame();

    bool Paused() const { return _player.Paused(); }
    bool HasQuit() const { return _player.HasQuit(); }
    // Saved until a quit could not make the store durable.
    Ending Result() const { return _ending; }
    // Why the quit could not save ("database or disk is full", "its folder ... is gone"); empty
    // while the session is saved.
    const std::string& LostSaveReason() const { return _lostSaveReason; }

private:
    void SettleQuit();
    void SettlePause();
    [[nodiscard]] bool FlushWithRetries(PreferenceStore& store);
    void WaitForNextFrame();
    // The audio device pauses and resumes with the game, however the game got there.
    void FollowPauseWithAudio();

    HostOptions _options;
    std::unique_ptr<Platform::Backend> _backend;
    std::unique_ptr<PreferenceStore> _ownedStore;
    std::unique_ptr<AssetLoader> _ownedAssets;
    Platform::Device _device;
    HeadlessAudioDevice _audio;
    PointerDispatcher _pointer;
    ContactPass _contacts;
    std::unique_ptr<Ads::AdNetworks> _ads;
    // Made on the scene's clocks once the scene exists, but declared before it to outlive it.
    std::optional<Platform::Screen> _screen;
    Platform::Scene _scene;
    Platform::Player _player;
    bool _audioPaused = false;
    bool _quitSettled = false;
    // The pause in force has had its failed save tried again.
    bool _pauseSettled = false;
    Ending _ending = Ending::Saved;
    std::string _lostSaveReason;
    std::optional<WallClock::TimePoint> _nextFrame;
};

} // namespace Platform
