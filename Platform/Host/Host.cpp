#include "Platform/Host/Host.h"

#include "Platform/Ads/SecretText.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Render/FrameSource.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// Frames slower than two a second still make a rate of one: a target rate is always positive.
// Rates beyond a million a second are capped there, so that a tiny duration still makes an int.
int TargetFrameRateFor(double frameSeconds) {
    return std::max(1, static_cast<int>(std::min(1.0 / frameSeconds + 0.5, 1e6)));
}

// Why the store still holds what it could not write, in its own words ("database or disk is full",
// "its folder /x is gone").
std::string SaveFailureReason(const PreferenceStore& store) {
    return store.FlushFailure().value_or("it could not be written");
}

std::unique_ptr<Backend> Checked(std::unique_ptr<Backend> backend) {
    if (!backend) {
        throw GameError("A host needs a backend");
    }
    const double frameSeconds = backend->NominalFrameDuration();
    if (!std::isfinite(frameSeconds) || frameSeconds <= 0.0) {
        throw GameError("A host needs a backend whose frames last a finite time above 0 seconds, not " +
                        std::to_string(frameSeconds));
    }
    return backend;
}

} // namespace

Host::Host(std::unique_ptr<Platform::Backend> backend, HostOptions options,
           std::unique_ptr<PreferenceStore> store, std::unique_ptr<AssetLoader> assets)
    : _options(std::move(options)), _backend(Checked(std::move(backend))), _ownedStore(std::move(store)),
      _ownedAssets(std::move(assets)), _device(DeviceSources{}), _audio(_options.SoundRecordLimit),
      _ads(std::make_unique<Ads::AdNetworks>(_options.AdsMode, _options.AdText,
                                             Ads::TakeSecret(_options.AdSdkKey))),
      _player(_scene, *_backend) {
    // The networks' services hold the key now; what the moves left in the options is wiped.
    Ads::WipeSecret(options.AdSdkKey);
    _scene.MakeActive();
    _scene.Random().Seed(_options.Seed);
    const std::int64_t start = _options.LocalTimeTicks.value_or(Clock::RealLocalTicks());
    // A player's clock follows the wall through pauses too, so that a resume pays the time away; an
    // unpaced run (tests, scripts) counts game time and repeats exactly.
    _scene.SetClock(_backend->Paced() ? Platform::Clock(start, _options.Clock)
                                      : Platform::Clock(start, _scene.Time()));
    _scene.Time().SetTargetFrameRate(TargetFrameRateFor(_backend->NominalFrameDuration()));
    _screen.emplace(_scene.Time(), _options.ScreenWidth, _options.ScreenHeight);
    _scene.SetServices({.Preferences = _ownedStore ? _ownedStore.get() : _options.Preferences,
                        .Assets = _ownedAssets ? _ownedAssets.get() : _options.Assets,
                        .Screen = &*_screen,
                        .Device = &_device,
                        .Audio = _backend->Audio() != nullptr ? _backend->Audio() : &_audio,
                        .Renderer = _backend->OnDemandRenderer(),
                        .Pointer = &_pointer,
                        .Contacts = &_contacts,
                        .Ads = &_ads->Services(),
                        .BetweenFrames = _ads.get(),
                        .Downloads = _backend->Downloads()});
    _backend->Connect(_scene, *this);
}

// The scene goes first, as the members' order has it. A closing scene ends no contacts: what its
// colliders touched is going too.
Host::~Host() {
    // No platform callback reaches a host on its way out.
    _backend->Disconnect();
    _contacts.Clear();
}

bool Host::RunFrame() {
    const bool ran = _player.RunFrame();
    if (_player.HasQuit()) {
        SettleQuit();
        return ran;
    }
    SettlePause();
    FollowPauseWithAudio();
    if (AudioDevice* audio = Audio(); ran && audio != nullptr) {
        // The frame is shown: what it started or scheduled until now is due.
        audio->Update(_scene.Time().GameTime());
    }
    return ran;
}

void Host::PauseNow() {
    _player.Pause();
    SettlePause();
    FollowPauseWithAudio();
}

void Host::ResumeNow() {
    _player.Resume();
    // The next pause's save is tried again too, even with no frame between the two.
    _pauseSettled = false;
    FollowPauseWithAudio();
}

void Host::FollowPauseWithAudio() {
    if (_player.Paused() == _audioPaused || _player.HasQuit()) {
        return;
    }
    _audioPaused = _player.Paused();
    AudioDevice* audio = Audio();
    if (audio == nullptr) {
        return;
    }
    if (_audioPaused) {
        audio->Pause();
    } else {
        audio->Resume();
    }
}

int Host::Step(int frames) {
    int ran = 0;
    for (int i = 0; i < frames && !HasQuit(); ++i) {
        ran += RunFrame() ? 1 : 0;
    }
    return ran;
}

Host::Ending Host::Run(long frames) {
    if (!_scene.Started()) {
        Start();
    }
    for (long frame = 0; !HasQuit(); ++frame) {
        if (const int signal = QuitSignals::TakeRequest(); signal != 0) {
            Log::Info("Quitting on " + QuitSignals::Name(signal));
            QuitNow();
        } else if (frames > 0 && frame >= frames) {
            QuitNow();
        } else {
            RunFrame();
            WaitForNextFrame();
        }
    }
    return _ending;
}

void Host::QuitNow() {
    _player.Quit();
    SettleQuit();
}

void Host::SettleQuit() {
    if (_quitSettled) {
        return;
    }
    _quitSettled = true;
    PreferenceStore* store = Preferences();
    if (store == nullptr || FlushWithRetries(*store)) {
        return;
    }
    _ending = Ending::ProgressLost;
    _lostSaveReason = SaveFailureReason(*store);
    Log::Error("The progress of this session was NOT saved: " + store->Where() +
               " could not be written: " + _lostSaveReason);
}

// A pause may be the app's last moment, so a save that failed in it is tried again before the
// pause returns. Whatever still fails stays pending, and the game tries again once it plays.
void Host::SettlePause() {
    if (!_player.Paused() || _player.HasQuit()) {
        _pauseSettled = false;
        return;
    }
    if (_pauseSettled) {
        return;
    }
    _pauseSettled = true;
    PreferenceStore* store = Preferences();
    if (store == nullptr || !store->FlushFailure()) {
        return;
    }
    if (FlushWithRetries(*store)) {
        Log::Info("The save at pause was written when tried again");
        return;
    }
    Log::Error("The progress could not be saved at pause: " + SaveFailureReason(*store));
}

bool Host::FlushWithRetries(PreferenceStore& store) {
    for (int attempt = 0;; ++attempt) {
        if (store.Flush()) {
            return true;
        }
        if (attempt >= _options.SaveRetries) {
            return false;
        }
        // Waiting cannot bring back a data folder that was removed.
        if (store.Unreachable()) {
            Log::Error("The preference store " + store.File().string() +
                       " is no longer on disk, so saving again is not tried");
            return false;
        }
        if (_options.SaveRetryWait.count() > 0) {
            _options.Clock.SleepUntil(_options.Clock.Now() + _options.SaveRetryWait);
        }
    }
}

void Host::WaitForNextFrame() {
    if (!_backend->Paced() || HasQuit()) {
        return;
    }
    const auto period = std::chrono::round<WallClock::TimePoint::duration>(
        std::chrono::duration<double>(1.0 / _scene.Time().TargetFrameRate()));
    const WallClock::TimePoint now = _options.Clock.Now();
    _nextFrame = _nextFrame ? *_nextFrame + period : now + period;
    // A frame that ran late starts the beat again instead of rushing the next ones to catch up.
    if (*_nextFrame < now) {
        _nextFrame = now;
        return;
    }
    _options.Clock.SleepUntil(*_nextFrame);
}

Texture2D Host::LastFrame() {
    FrameSource* frames = _backend->Frames();
    if (frames == nullptr) {
        throw GameError("This backend keeps no picture of its frames");
    }
    return frames->LastFrame(_scene);
}

} // namespace Platform
