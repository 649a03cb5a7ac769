/*
 * Builds a host on a headless backend from one set of options, moving the ad key to the host on
 * the way.
 */
#include "Platform/Scripting/HeadlessPlayer.h"

#include "Platform/Ads/SecretText.h"

#include <memory>
#include <utility>

namespace Platform {

namespace {

// Takes the ad key out of `options`: it moves on to the host.
HostOptions HostOptionsFor(HeadlessOptions& options) {
    return {.Seed = options.Seed,
            .LocalTimeTicks = options.LocalTimeTicks,
            .ScreenWidth = options.ScreenWidth,
            .ScreenHeight = options.ScreenHeight,
            .Preferences = options.Preferences,
            .Assets = options.Assets,
            .SaveRetries = options.SaveRetries,
            .SaveRetryWait = std::chrono::milliseconds(0),
            .Clock = options.Clock,
            .AdsMode = options.AdsMode,
            .AdSdkKey = Ads::TakeSecret(options.AdSdkKey),
            .SoundRecordLimit = options.SoundRecordLimit};
}

} // namespace

// _options is declared before _host and so is initialised first; the host's arguments read it, and
// HostOptionsFor takes the key out of it.
HeadlessPlayer::HeadlessPlayer(HeadlessOptions options)
    : _options(std::move(options)),
      _host(std::make_unique<HeadlessBackend>(_options.FrameSeconds, _options.Pacing, _options.Downloads),
            HostOptionsFor(_options)) {
    // A moved-from string may still hold its characters, so the parameter's key is wiped too.
    Ads::WipeSecret(options.AdSdkKey);
}

} // namespace Platform
