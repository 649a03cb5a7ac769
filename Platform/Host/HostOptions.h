#pragma once

#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Ads/AdsMode.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/WallClock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

class AssetLoader;
class PreferenceStore;

// How a Host sets up its scene and its quit.
struct HostOptions {
    std::uint32_t Seed = 1;
    // The local date-time at the start, in ticks; the real one when not given. On a paced backend it
    // moves on with Clock from there, paused time included; on an unpaced one with game time.
    std::optional<std::int64_t> LocalTimeTicks = std::nullopt;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Services that outlive the host (a test's store across several runs), used when the host is
    // not given its own.
    PreferenceStore* Preferences = nullptr;
    AssetLoader* Assets = nullptr;
    // A save at pause or quit that cannot be written (another program holds the store, the disk is
    // full) is tried again this many times, this long apart: a phone may stop the app right after
    // a pause, and nothing comes after a quit. A quit that still cannot save reports the session lost.
    int SaveRetries = 3;
    std::chrono::milliseconds SaveRetryWait{200};
    // Pacing, retry waits and a paced backend's local date-time: the real clock unless a test steps
    // its own.
    WallClock Clock = WallClock::Real();
    // The ad networks lent to the scene: scripted ones (nothing ready until a test says so) unless
    // the game asks for the local ones; their overlay's texts; the operator's secondary SDK key
    // (a secret: the host moves it on to the networks' services and wipes what is left here).
    Ads::AdsMode AdsMode = Ads::AdsMode::Scripted;
    Ads::AdTextLookup AdText{};
    std::string AdSdkKey{};
    // Plays the headless audio recorder keeps (see HeadlessAudioDevice).
    std::size_t SoundRecordLimit = HeadlessAudioDevice::DefaultRecordLimit;
};

} // namespace Platform
