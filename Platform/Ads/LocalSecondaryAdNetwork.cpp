/*
 * Turns requests into work for Run, which advances the show, then both loads, then places a
 * requested banner and at last delivers the queued events. One _showing slot and one overlay serve
 * both kinds of video, so while either plays, neither counts as ready.
 */
#include "Platform/Ads/LocalSecondaryAdNetwork.h"

#include "Platform/Core/Scene.h"

namespace Platform::Ads {

void LocalSecondaryAdNetwork::Load(AdLoading& loading, const char* failedEvent) {
    if (!Initialised()) {
        Events().Push(failedEvent);
        return;
    }
    loading.Request();
}

void LocalSecondaryAdNetwork::LoadRewardedVideo() {
    Load(_rewarded, "LOADREWARDEDFAILED");
}

bool LocalSecondaryAdNetwork::IsRewardedVideoReady() {
    return Initialised() && _rewarded.Ready() && !_showing;
}

void LocalSecondaryAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoReady()) {
        Events().Push("SHOWREWARDEDFAILED");
        return;
    }
    _rewarded.Consume();
    StartShow(Video::Rewarded);
}

void LocalSecondaryAdNetwork::PreloadInterstitial() {
    Load(_interstitial, "LOADINTERSTITIALFAILED");
}

bool LocalSecondaryAdNetwork::HasPreloadedInterstitial() {
    return Initialised() && _interstitial.Ready() && !_showing;
}

void LocalSecondaryAdNetwork::ShowInterstitial() {
    if (!HasPreloadedInterstitial()) {
        Events().Push("SHOWINTERSTITIALFAILED");
        return;
    }
    _interstitial.Consume();
    StartShow(Video::Interstitial);
}

void LocalSecondaryAdNetwork::ShowBanner(BannerHorizontal horizontal, BannerVertical vertical) {
    if (Initialised()) {
        // Only the latest request before a Run counts: Left followed by Right places the banner
        // once, at Right.
        _bannerRequest = BannerPlace{horizontal, vertical};
    }
}

void LocalSecondaryAdNetwork::StartShow(Video video) {
    _showing = video;
}

void LocalSecondaryAdNetwork::Run(Scene& scene) {
    const double now = scene.Time().GameTime();
    if (_showing) {
        AdvanceShow(scene, now);
    }
    // Loads advance during a show too, so a video can be announced as loaded while its readiness
    // check still answers false until the show ends.
    if (_rewarded.Advance(now)) {
        Events().Push("LOADEDREWARDED");
    }
    if (_interstitial.Advance(now)) {
        Events().Push("LOADEDINTERSTITIAL");
    }
    if (_bannerRequest) {
        _banner.Show(scene, _text, _bannerRequest->Horizontal, _bannerRequest->Vertical);
        _bannerRequest.reset();
    }
    // Delivered last, so the events queued above go out in this same Run.
    Events().Deliver(scene);
}

void LocalSecondaryAdNetwork::AdvanceShow(Scene& scene, double now) {
    if (const AdOverlay::State state = AdOverlay::Play(_overlay, scene, _text, now);
        state != AdOverlay::State::Playing) {
        EndShow(state);
    }
}

void LocalSecondaryAdNetwork::EndShow(AdOverlay::State how) {
    _overlay.reset();
    // Copied out before the reset, because the kind of video decides which events follow.
    const Video video = *_showing;
    _showing.reset();
    if (video == Video::Rewarded) {
        // An overlay that went away with its scene earns no reward, just like a skipped one.
        if (how == AdOverlay::State::Finished) {
            Events().Push("REWARDAPPROVEDINFO");
        }
        Events().Push("HIDDENREWARDED");
    } else {
        Events().Push("HIDDENINTERSTITIAL");
        // A rewarded video gets no such request: the next one loads only when LoadRewardedVideo is
        // called.
        _interstitial.Request();
    }
}

} // namespace Platform::Ads
