#pragma once

#include "Platform/Ads/AdsMode.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Host/HostOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

class AssetLoader;
class DownloadOffer;
class PreferenceStore;

// How a HeadlessPlayer sets up its host: the fixed frame time, then what HostOptions has.
struct HeadlessOptions {
    double FrameSeconds = 1.0 / 30.0;
    std::uint32_t Seed = 1;
    // The local date-time at game time 0, in ticks; the real one when not given.
    std::optional<std::int64_t> LocalTimeTicks = std::nullopt;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Lent to the scene; they must outlive the player.
    PreferenceStore* Preferences = nullptr;
    AssetLoader* Assets = nullptr;
    // Files for the player go here, as a browser's downloads, instead of the desktop folder.
    DownloadOffer* Downloads = nullptr;
    // A save at pause or quit that fails is tried again at once: tests never wait on the wall clock.
    int SaveRetries = 3;
    // The ad networks (scripted unless a test asks for the local ones) and the secondary one's SDK
    // key (moved on to the host, which hands it to the networks' services).
    Ads::AdsMode AdsMode = Ads::AdsMode::Scripted;
    std::string AdSdkKey{};
    // As fast as possible, the local date-time follows game time, so that a run repeats exactly.
    // Paced, as a player's windowless run, the host waits on Clock between frames and the local
    // date-time follows Clock, paused time included.
    HeadlessBackend::Pacing Pacing = HeadlessBackend::Pacing::AsFastAsPossible;
    WallClock Clock = WallClock::Real();
    std::size_t SoundRecordLimit = HeadlessAudioDevice::DefaultRecordLimit;
};

} // namespace Platform
