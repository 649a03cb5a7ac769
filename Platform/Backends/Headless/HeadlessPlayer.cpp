/*
 * Builds a player from one set of options: the frame time goes to the headless backend, the
 * settings mapped below to the host that owns it.
 */
#include "Platform/Backends/Headless/HeadlessPlayer.h"

#include <memory>

namespace Platform {

namespace {

HostOptions HostOptionsFor(const HeadlessOptions& options) {
    // The wait between quit-save retries is no option: it is fixed at zero.
    return {.Seed = options.Seed,
            .LocalTimeTicks = options.LocalTimeTicks,
            .ScreenWidth = options.ScreenWidth,
            .ScreenHeight = options.ScreenHeight,
            .Preferences = options.Preferences,
            .Assets = options.Assets,
            .QuitSaveRetries = options.QuitSaveRetries,
            .QuitSaveRetryWait = std::chrono::milliseconds(0),
            .AdsMode = options.AdsMode,
            .AdSdkKey = options.AdSdkKey};
}

} // namespace

// A frame time that the backend refuses raises GameError here, so no player is made.
HeadlessPlayer::HeadlessPlayer(const HeadlessOptions& options)
    : _options(options),
      _host(std::make_unique<HeadlessBackend>(options.FrameSeconds), HostOptionsFor(options)) {}

} // namespace Platform
