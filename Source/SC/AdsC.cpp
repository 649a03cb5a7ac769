/*
 * Answers ad questions from whichever scene is active at the moment of the call. Without a scene
 * or its networks the answers are null or false.
 */
#include "Source/SC/AdsC.h"

#include "Platform/Ads/AdServices.h"
#include "Platform/Ads/PrimaryAdNetwork.h"
#include "Platform/Ads/SecondaryAdNetwork.h"
#include "Platform/Core/Scene.h"

Platform::Ads::AdServices* AdsC::Networks() {
    Platform::Scene* scene = Platform::Scene::Active();
    return scene != nullptr ? scene->Services().Ads : nullptr;
}

bool AdsC::ShowPrimaryAd() {
    Platform::Scene* scene = Platform::Scene::Active();
    // Draws below 0.65 pick the primary network, 0.65 and above the secondary; without a scene no
    // number is drawn.
    return scene != nullptr && scene->Random().Value() < PrimaryAdsShowRatio;
}

bool AdsC::AnyRewardedAdIsReady() {
    const Platform::Ads::AdServices* networks = Networks();
    if (networks == nullptr) {
        return false;
    }
    return (networks->Primary != nullptr && networks->Primary->IsReady(RewardedVideo)) ||
           (networks->Secondary != nullptr && networks->Secondary->IsRewardedVideoReady());
}
