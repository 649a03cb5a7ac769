#pragma once

#include "Platform/Ads/AdBanner.h"
#include "Platform/Ads/AdLoading.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Ads/KeyedSecondaryAdNetwork.h"
#include "Platform/Core/BetweenFramesPhase.h"

#include <memory>
#include <optional>

namespace Platform::Ads {

// The desktop's secondary network, once initialised with a well-formed key. A rewarded video or
// an interstitial asked for becomes ready AdLoading::LoadSeconds later ("LOADEDREWARDED",
// "LOADEDINTERSTITIAL"); an uninitialised network cannot load ("LOADREWARDEDFAILED",
// "LOADINTERSTITIALFAILED"). A show plays the full-screen AdOverlay: a rewarded video that runs to
// its end tells "REWARDAPPROVEDINFO" then "HIDDENREWARDED", a skipped one only "HIDDENREWARDED";
// an interstitial tells "HIDDENINTERSTITIAL" and loads the next one by itself. A show of nothing
// ready tells "SHOWREWARDEDFAILED" / "SHOWINTERSTITIALFAILED". The banner is an AdBanner strip.
// Every event reaches the registered receiver between frames.
class LocalSecondaryAdNetwork : public KeyedSecondaryAdNetwork, public BetweenFramesPhase {
public:
    explicit LocalSecondaryAdNetwork(AdTextLookup text) : _text(std::move(text)) {}

    void LoadRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo() override;

    void PreloadInterstitial() override;
    bool HasPreloadedInterstitial() override;
    void ShowInterstitial() override;

    void ShowBanner(BannerHorizontal horizontal, BannerVertical vertical) override;

    const AdOverlay* Overlay() const { return _overlay.get(); }
    const AdBanner& Banner() const { return _banner; }

    void Run(Scene& scene) override;

private:
    enum class Video { Rewarded, Interstitial };
    struct BannerPlace {
        BannerHorizontal Horizontal;
        BannerVertical Vertical;
    };

    void Load(AdLoading& loading, const char* failedEvent);
    void StartShow(Video video);
    void AdvanceShow(Scene& scene, double now);
    void EndShow(AdOverlay::State how);

    AdTextLookup _text;
    AdLoading _rewarded;
    AdLoading _interstitial;
    std::optional<Video> _showing;
    std::unique_ptr<AdOverlay> _overlay;
    std::optional<BannerPlace> _bannerRequest;
    AdBanner _banner;
};

} // namespace Platform::Ads
