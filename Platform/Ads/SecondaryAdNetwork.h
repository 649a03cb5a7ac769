#pragma once

#include <string>

namespace Platform::Ads {

enum class BannerHorizontal { Left, Centre, Right };
enum class BannerVertical { Top, Bottom };

// The secondary ad network: an SDK key and an initialisation, rewarded videos, interstitials and
// a banner, all in its default zone. What happens is told as event strings ("LOADEDREWARDED",
// "REWARDAPPROVEDINFO", "HIDDENREWARDED", "LOADREWARDEDFAILED", ...) to the receiver registered by
// object name: each arrives at that object's AdEventReceiver components on the main thread,
// between frames. Nothing works before Init with a well-formed key.
class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    // The key is a secret of the operator: implementations never log, show or save it, and wipe
    // their copy once they no longer need it. A key set after Init is ignored.
    virtual void SetSdkKey(std::string key) = 0;
    virtual void Init() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void PreloadInterstitial() = 0;
    virtual bool HasPreloadedInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual void ShowBanner(BannerHorizontal horizontal, BannerVertical vertical) = 0;

    virtual void RegisterEventReceiver(std::string objectName) = 0;
};

} // namespace Platform::Ads
