#pragma once

#include "Platform/Ads/AdEventReceiver.h"
#include "Platform/Ads/AdShowResult.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

#include <string>

namespace Platform {
class ComponentRegistry;
class GameObject;
namespace Ads {
class SecondaryAdNetwork;
}
namespace Ui {
class Button;
class Image;
class Text;
} // namespace Ui
} // namespace Platform

// Rewarded videos and the other ads: sets the secondary network up at creation, offers the
// welcome-back reward on the panel (from the second launch on, at launch and at every return,
// when the gold made while away exceeds a minute of production) and the watch-to-earn one, picks
// the network of each video, pays the reward when a network reports a completed video (and says
// "Reward added!" only then, the skipped text for a video closed unpaid), asks for the banner
// every 50 s, and pulses the hand over the reward button while a video is ready.
class AdsManager : public Platform::ComponentOf<AdsManager>, public Platform::Ads::AdEventReceiver {
public:
    // Set in the scene.
    Platform::Ref<Platform::GameObject> WatchAdForExraCoinsGo;
    Platform::Ref<Platform::Ui::Text> RewardText;
    Platform::Ref<Platform::Ui::Button> ShowAdButton;
    Platform::Ref<Platform::Ui::Image> Hand;

    static AdsManager& Instance();

    // Called by the scene's buttons.
    void ShowRewardedAd();
    void OnWatchButtonAdClicked();
    void ShowInterstitialAdWhenOpeningStore();
    void CloseAdPanel();

    void OfferToWatchAd();
    static std::string ConstructRewardText(const std::string& rewardStr, const std::string& x2Gold);
    void ShowRewardedAdPrimary();
    void HandleShowResult(Platform::Ads::AdShowResult result);
    void ShowRewardedAdSecondary(Platform::Ads::SecondaryAdNetwork& secondary);
    void OnSecondaryAdEvent(const std::string& ev) override;
    void RewardPlayer();
    void ShowInters();
    Platform::Routine ShowBannerRoutine();
    Platform::Routine ClickRoutine();

    // The gold that the next completed rewarded video pays.
    double RewardGoldForWatchAd() const { return _rewardGoldForWatchAd; }
    static int NumTimesStoreOpened() { return _numTimesStoreOpened; }
    // Back to a fresh process: the store not yet opened.
    static void ResetForTests() { _numTimesStoreOpened = 0; }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnDisable() override;

private:
    void OnSecondaryRewardApproved();
    void OnSecondaryVideoHidden();
    // A second after a secondary video closed unpaid: the skipped toast, unless an approval came.
    Platform::Routine TellSkippedUnlessApproved();

    std::string _rewardStr;
    double _rewardGoldForWatchAd = 0;
    static inline int _numTimesStoreOpened = 0;
    // The secondary network's rewarded video that this manager showed and that has not closed.
    bool _secondaryVideoOpen = false;
    // Its approval came before its hide: the hide tells the reward.
    bool _secondaryRewardPaid = false;
    // Secondary videos closed without an approval whose skipped toast still waits.
    int _unpaidClosings = 0;
};
