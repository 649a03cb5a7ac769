#pragma once

#include <string_view>

namespace Platform::Ads {
struct AdServices;
}

// Ad constants and the two tests that the ads component shares: which network shows the next
// video, and whether any rewarded video is ready. Both ask the active scene's networks.
class AdsC {
public:
    AdsC() = delete;

    // Ad-testing mode: only the store-opening interstitial reads it; nothing in the game sets it.
    static inline bool IsTestingAds = false;
    static constexpr float PrimaryAdsShowRatio = 0.65f;
    static constexpr float SecondaryAdsShowRatio = 0.35f;

    // The primary network's placement of rewarded videos, also used for its interstitial.
    static constexpr std::string_view RewardedVideo = "rewardedVideo";

    // A uniform draw of the scene's generator in [0, 1] below PrimaryAdsShowRatio.
    static bool ShowPrimaryAd();
    // The primary network has its rewarded video ready, or else the secondary has one loaded.
    static bool AnyRewardedAdIsReady();

    // The active scene's ad networks; null in a scene without them.
    static Platform::Ads::AdServices* Networks();
};
