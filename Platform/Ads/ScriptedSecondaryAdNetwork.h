#pragma once

#include "Platform/Ads/KeyedSecondaryAdNetwork.h"
#include "Platform/Core/BetweenFramesPhase.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform::Ads {

// The secondary network of tests and scripted runs: an initialised network has a rewarded video
// and an interstitial ready when the script says so; every request is counted; the events are
// the ones the script queues (Push), delivered between frames to the registered receiver.
class ScriptedSecondaryAdNetwork : public KeyedSecondaryAdNetwork, public BetweenFramesPhase {
public:
    void LoadRewardedVideo() override { ++_rewardedLoads; }
    bool IsRewardedVideoReady() override { return Initialised() && _ready; }
    void ShowRewardedVideo() override { ++_rewardedShows; }

    void PreloadInterstitial() override { ++_interstitialLoads; }
    bool HasPreloadedInterstitial() override { return Initialised() && _ready; }
    void ShowInterstitial() override { ++_interstitialShows; }

    void ShowBanner(BannerHorizontal horizontal, BannerVertical vertical) override {
        _banners.emplace_back(horizontal, vertical);
    }

    void SetReady(bool ready) { _ready = ready; }
    void Push(std::string event) { Events().Push(std::move(event)); }

    int RewardedLoads() const { return _rewardedLoads; }
    int RewardedShows() const { return _rewardedShows; }
    int InterstitialLoads() const { return _interstitialLoads; }
    int InterstitialShows() const { return _interstitialShows; }
    const std::vector<std::pair<BannerHorizontal, BannerVertical>>& Banners() const { return _banners; }

    void Run(Scene& scene) override { Events().Deliver(scene); }

private:
    bool _ready = false;
    int _rewardedLoads = 0;
    int _rewardedShows = 0;
    int _interstitialLoads = 0;
    int _interstitialShows = 0;
    std::vector<std::pair<BannerHorizontal, BannerVertical>> _banners;
};

} // namespace Platform::Ads
