#pragma once

#include "Platform/Core/WallClock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace Platform {

class AssetLoader;
class PreferenceStore;

// How a Host sets up its scene and its quit.
struct HostOptions {
    std::uint32_t Seed = 1;
    // The local date-time at game time 0, in ticks; the real one when not given.
    std::optional<std::int64_t> LocalTimeTicks = std::nullopt;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Services that outlive the host (a test's store across several runs), used when the host is
    // not given its own.
    PreferenceStore* Preferences = nullptr;
    AssetLoader* Assets = nullptr;
    // At quit, a store that cannot be written (another program holds it, its folder is gone) is
    // tried again this many times, this long apart, before the session is reported lost.
    int QuitSaveRetries = 3;
    std::chrono::milliseconds QuitSaveRetryWait{200};
    // The real clock unless a test steps its own.
    WallClock Clock = WallClock::Real();
};

} // namespace Platform
