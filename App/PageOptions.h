#pragma once

#include "Platform/Ads/AdsMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the browser game's address sets, for QA and tests: ?lang=de, ?seed=7,
// ?local-time=2026-06-01T12:00:00, ?ads=local|scripted, each by the command line's rule. Nothing
// secret is ever read from an address (it lands in histories, logs and shared links), so the ad
// key is not among them.
struct PageOptions {
    std::optional<std::string> Language;
    std::optional<std::uint32_t> Seed;
    std::optional<std::int64_t> LocalTimeTicks;
    Platform::Ads::AdsMode Ads = Platform::Ads::AdsMode::Local;
    // Why the address cannot start the game ("seed: expected ..."), and the parameter refused;
    // both empty when it can.
    std::string Refusal;
    std::string RefusedParameter;

    // `query` is location.search, with or without its '?', encoded as URLSearchParams reads it.
    // An unknown or repeated parameter is refused, naming it but never its value.
    static PageOptions FromQuery(std::string_view query);
};
