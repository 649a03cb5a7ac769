/*
 * Runs the rewarded-video offers over two ad networks and pays gold for completed videos.
 * OfferToWatchAd or OnWatchButtonAdClicked first stores an amount in _rewardGoldForWatchAd;
 * ShowRewardedAd then picks a network, and RewardPlayer adds whatever amount is stored when the
 * result arrives. The primary network answers through a callback into HandleShowResult, the
 * secondary through text events in OnSecondaryAdEvent, whose approval and hide are matched up by
 * two flags and a counter. Two endless routines started in OnStart run beside this, one for the
 * banner and one for the pulsing hand.
 */
#include "Source/Single/AdsManager.h"

#include "Platform/Ads/AdServices.h"
#include "Platform/Ads/PrimaryAdNetwork.h"
#include "Platform/Ads/SecondaryAdNetwork.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/GameData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Ext/HandPulse.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/AdsC.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Source/Single/InfoMessages.h"

using Platform::Log;
using Platform::Ads::AdShowResult;

namespace {

// The offer must beat this many seconds of current production to be worth a welcome-back panel.
constexpr double WelcomeBackThresholdSeconds = 60;
// Production time that one watch-to-earn video is worth: at 3 gold per second the offer is 300
// gold.
constexpr double WatchToEarnSeconds = 100;
// 75 down to 51, then 50 up to 74: 50 frames a pulse, five pulses a showing.
constexpr HandPulse Pulse{75, 50, 1};
constexpr int HandPulsesPerShowing = 5;

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

AdsManager& AdsManager::Instance() {
    return Platform::Singleton<AdsManager>::Instance();
}

void AdsManager::OnCreate() {
    Platform::Ads::AdServices* networks = Scene().Services().Ads;
    if (networks == nullptr || networks->Secondary == nullptr) {
        return;
    }
    // The key goes in before Init, and the two load requests follow it, so that ads are already on
    // their way before a player asks for one. Registration hands over the object's name, not a
    // pointer to this component.
    Platform::Ads::SecondaryAdNetwork& secondary = *networks->Secondary;
    // Taken, not copied: the services keep no key after this, and a second manager gets none.
    secondary.SetSdkKey(networks->TakeSecondarySdkKey());
    secondary.Init();
    secondary.LoadRewardedVideo();
    secondary.PreloadInterstitial();
    secondary.RegisterEventReceiver(GameObject().Name());
}

void AdsManager::OnStart() {
    if (GameData::Instance().GetNumTimesPlayed() > 1) {
        OfferToWatchAd();
    }
    StartRoutine(ShowBannerRoutine());
    StartRoutine(ClickRoutine());
}

void AdsManager::OnPause() {
    CloseAdPanel();
}

// OnPause closed the panel, so each return judges the offer afresh. The play-count test inside
// OfferToWatchAd is what keeps it from a first-time player here, as this method makes no test of
// its own.
void AdsManager::OnResume() {
    OfferToWatchAd();
}

void AdsManager::OnDisable() {
    // The routines that would tell the waiting skipped toasts stop with it.
    _unpaidClosings = 0;
}

void AdsManager::OfferToWatchAd() {
    if (GameData::Instance().GetNumTimesPlayed() < 2) {
        return;
    }
    const double generated = GameData::Instance().GetGeneratedGold();
    // Written as a negated "greater than" so that a NaN amount also leaves without an offer. At 5
    // gold per second the bar is 300: exactly 300 generated opens no panel, 301 does. With no
    // production and nothing generated, 0 is not above 0 and the panel stays shut too.
    if (!(generated > Gold::GetAllGoldProdPerSec() * WelcomeBackThresholdSeconds)) {
        return;
    }
    // The stored reward is the single amount; the double is only for the text. For 500 generated
    // the panel names 500 and 1000, and a completed video adds 500.
    _rewardGoldForWatchAd = generated;
    _rewardStr = Gold::GoldToStr(generated);
    const std::string x2Gold = Gold::GoldToStr(2 * _rewardGoldForWatchAd);
    if (RewardText) {
        RewardText->SetString(ConstructRewardText(_rewardStr, x2Gold));
    }
    if (WatchAdForExraCoinsGo) {
        WatchAdForExraCoinsGo->SetActive(true);
    }
}

std::string AdsManager::ConstructRewardText(const std::string& rewardStr, const std::string& x2Gold) {
    return Translator::Translate("welcome") + "\n" + Translator::Translate("you_earned") + C::Sep +
           rewardStr + "\n" + Translator::Translate("watch_ad_double") + C::Sep + x2Gold;
}

// Replaces an amount left by a welcome-back offer, so the next completed video pays this one. It
// only prepares the reward and its text; ShowRewardedAd starts the video.
void AdsManager::OnWatchButtonAdClicked() {
    _rewardGoldForWatchAd = Gold::GetAllGoldProdPerSec() * WatchToEarnSeconds;
    _rewardStr = Gold::GoldToStr(_rewardGoldForWatchAd);
    if (RewardText) {
        RewardText->SetString(Translator::Translate("watch_ad_earn") + C::Sep + _rewardStr);
    }
}

void AdsManager::ShowRewardedAd() {
    Platform::Ads::AdServices* networks = Scene().Services().Ads;
    Platform::Ads::PrimaryAdNetwork* primary = networks != nullptr ? networks->Primary : nullptr;
    Platform::Ads::SecondaryAdNetwork* secondary = networks != nullptr ? networks->Secondary : nullptr;
    // Each flag includes the null test of its network, so the branches below may use a pointer
    // whenever its flag is true.
    const bool a = primary != nullptr && primary->IsReady(AdsC::RewardedVideo);
    const bool b = secondary != nullptr && secondary->IsRewardedVideoReady();
    Log::Warning(std::string("Primary network ready: ") + TrueOrFalse(a));
    Log::Warning(std::string("Secondary network ready: ") + TrueOrFalse(b));
    // AdsC::ShowPrimaryAd is asked only when both networks are ready. With one ready, that one is
    // used without asking, and with neither the player gets a toast.
    if (a && b) {
        if (AdsC::ShowPrimaryAd()) {
            ShowRewardedAdPrimary();
        } else {
            ShowRewardedAdSecondary(*secondary);
        }
    } else if (a) {
        ShowRewardedAdPrimary();
    } else if (b) {
        ShowRewardedAdSecondary(*secondary);
    } else {
        InfoMessages::ShowTranslated("ad_is_not_ready");
    }
}

void AdsManager::ShowRewardedAdPrimary() {
    Platform::Ads::AdServices* networks = Scene().Services().Ads;
    // Tested again because this method is public and can be called without the readiness checks of
    // ShowRewardedAd.
    if (networks == nullptr || networks->Primary == nullptr) {
        return;
    }
    // The result comes between frames: by then this component may be gone with its scene.
    networks->Primary->Show(AdsC::RewardedVideo,
                            [self = Platform::Ref<AdsManager>(this)](AdShowResult result) {
                                if (self) {
                                    self->HandleShowResult(result);
                                }
                            });
}

// Only Finished pays, and it pays before its toast. The panel closes after all three results, so a
// failed or skipped video also ends the offer until something opens the panel again.
void AdsManager::HandleShowResult(AdShowResult result) {
    switch (result) {
    case AdShowResult::Failed:
        Log::Error("The ad failed to be shown.");
        InfoMessages::ShowTranslated("ad_failed");
        break;
    case AdShowResult::Skipped:
        Log::Info("The ad was skipped before reaching the end.");
        InfoMessages::ShowTranslated("ad_skipped");
        break;
    case AdShowResult::Finished:
        Log::Info("The ad was successfully shown.");
        RewardPlayer();
        InfoMessages::ShowTranslated("reward_added");
        break;
    }
    if (WatchAdForExraCoinsGo) {
        WatchAdForExraCoinsGo->SetActive(false);
    }
}

void AdsManager::ShowRewardedAdSecondary(Platform::Ads::SecondaryAdNetwork& secondary) {
    // Both flags are set before the call, so that an event arriving while ShowRewardedVideo is
    // still running already finds the video marked open. Clearing the paid flag keeps an earlier
    // approval from counting for this video.
    _secondaryVideoOpen = true;
    _secondaryRewardPaid = false;
    secondary.ShowRewardedVideo();
}

void AdsManager::OnSecondaryAdEvent(const std::string& ev) {
    Log::Warning("An event of the secondary ad network arrived");
    Log::Warning("Ad event: " + ev);
    // Events are told apart by a word found anywhere in the text, and the first match wins. An
    // approval pays at once; only its toast may have to wait for the hide.
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        RewardPlayer();
        OnSecondaryRewardApproved();
    } else if (ev.find("LOADEDREWARDED") != std::string::npos ||
               ev.find("LOADREWARDEDFAILED") != std::string::npos) {
        Log::Warning(ev);
    } else if (ev.find("HIDDENREWARDED") != std::string::npos) {
        OnSecondaryVideoHidden();
        // The next video is requested at the close of this one, to give it time to load before
        // ShowRewardedAd asks for readiness again.
        if (Platform::Ads::AdServices* networks = Scene().Services().Ads; networks && networks->Secondary) {
            networks->Secondary->LoadRewardedVideo();
        }
    } else if (ev.find("SHOWREWARDEDFAILED") != std::string::npos) {
        // Nothing was shown, so no approval or hide of it will come.
        _secondaryVideoOpen = false;
    }
}

// The network may tell the approval before or after the hide. While the video is on screen the
// toast waits for the hide; an approval after the hide (or with no video of ours open) tells it at
// once, and takes the place of a skipped toast still waiting.
void AdsManager::OnSecondaryRewardApproved() {
    if (_secondaryVideoOpen) {
        _secondaryRewardPaid = true;
        return;
    }
    // The count ties no approval to a particular video. With two closings waiting, an approval
    // lowers 2 to 1; the first routine to wake takes that 1 and shows the skipped toast, the
    // second finds 0 and stays silent.
    if (_unpaidClosings > 0) {
        --_unpaidClosings;
    }
    InfoMessages::ShowTranslated("reward_added");
}

void AdsManager::OnSecondaryVideoHidden() {
    // Read before the flags are reset, since the choice of toast below depends on it.
    const bool paid = _secondaryRewardPaid;
    _secondaryVideoOpen = false;
    _secondaryRewardPaid = false;
    // As after a primary result: an offer left open could be watched and paid again and again.
    if (WatchAdForExraCoinsGo) {
        WatchAdForExraCoinsGo->SetActive(false);
    }
    if (paid) {
        InfoMessages::ShowTranslated("reward_added");
        return;
    }
    // Counted before the routine starts, so that an approval during its wait has something to
    // cancel.
    ++_unpaidClosings;
    StartRoutine(TellSkippedUnlessApproved());
}

Platform::Routine AdsManager::TellSkippedUnlessApproved() {
    co_await C::WaitFor1000MiliSecs;
    // Looked at only after the wait, which gives a late approval one second to lower the count.
    // OnDisable sets it to 0 as well.
    if (_unpaidClosings > 0) {
        --_unpaidClosings;
        InfoMessages::ShowTranslated("ad_skipped");
    }
}

// Pays the amount stored at this moment, not the one stored when the video began: whichever of the
// two offers wrote last decides it.
void AdsManager::RewardPlayer() {
    Log::Warning("Old gold: " + Platform::ToText(Gold::TotalGold()));
    Gold::Instance().AddGold(_rewardGoldForWatchAd);
    Log::Warning("New gold: " + Platform::ToText(Gold::TotalGold()));
}

void AdsManager::ShowInterstitialAdWhenOpeningStore() {
    Log::Warning(std::to_string(_numTimesStoreOpened));
    if (AdsC::IsTestingAds) {
        ShowInters();
    } else {
        ++_numTimesStoreOpened;
    }
}

// Shows an ad that pays nothing: the primary video starts without a result callback, and the
// interstitial leaves the rewarded video's flags alone. With neither network ready it ends without
// a toast.
void AdsManager::ShowInters() {
    Platform::Ads::AdServices* networks = Scene().Services().Ads;
    Platform::Ads::PrimaryAdNetwork* primary = networks != nullptr ? networks->Primary : nullptr;
    Platform::Ads::SecondaryAdNetwork* secondary = networks != nullptr ? networks->Secondary : nullptr;
    const bool a = primary != nullptr && primary->IsReady(AdsC::RewardedVideo);
    const bool b = secondary != nullptr && secondary->HasPreloadedInterstitial();
    Log::Warning(std::string("Primary network ready: ") + TrueOrFalse(a));
    Log::Warning(std::string("Secondary network ready: ") + TrueOrFalse(b));
    if (a && b) {
        if (AdsC::ShowPrimaryAd()) {
            primary->Show(AdsC::RewardedVideo);
        } else {
            secondary->ShowInterstitial();
        }
    } else if (a) {
        primary->Show(AdsC::RewardedVideo);
    } else if (b) {
        secondary->ShowInterstitial();
    }
}

// Requests come about 5, 55 and 105 seconds after the start, and so on. The services are read anew
// in each round, so a round without the secondary network is passed over and the loop goes on.
Platform::Routine AdsManager::ShowBannerRoutine() {
    for (;;) {
        co_await C::WaitFor5Seconds;
        if (Platform::Ads::AdServices* networks = Scene().Services().Ads; networks && networks->Secondary) {
            networks->Secondary->ShowBanner(Platform::Ads::BannerHorizontal::Centre,
                                            Platform::Ads::BannerVertical::Top);
        }
        co_await C::WaitFor45Seconds;
    }
}

Platform::Routine AdsManager::ClickRoutine() {
    co_await C::WaitFor60Seconds;
    for (;;) {
        // While the first-run lesson shows its hand, this one waits its turn.
        if (!AdsC::AnyRewardedAdIsReady() || !Hand || Tutorial::LessonHoldsAttention()) {
            // This wait must stay on the path back to the loop's head: without it the loop would
            // spin without ever handing control back. The conditions are tested again after 2.5 s.
            co_await C::WaitFor2500MiliSecs;
            continue;
        }
        // Five pulses of 50 frames make 250 passes, frame 0 to 249. Readiness is not tested again
        // meanwhile, so a showing that has begun runs to its end.
        Hand->GameObject().SetActive(true);
        // The hand is looked up again each frame: its object may have gone meanwhile.
        for (int frame = 0; frame < HandPulsesPerShowing * Pulse.Frames(); ++frame) {
            HandPulse::SetSize(Hand, Pulse.SizeAt(frame));
            co_await C::WaitForFrame;
        }
        if (Hand) {
            Hand->GameObject().SetActive(false);
        }
        co_await C::WaitFor10Seconds;
    }
}

void AdsManager::CloseAdPanel() {
    if (WatchAdForExraCoinsGo && WatchAdForExraCoinsGo->ActiveInHierarchy()) {
        WatchAdForExraCoinsGo->SetActive(false);
    }
}

// The strings are the names by which the scene sets the fields and its buttons call the
// operations; a name changed here must change in the scene data too.
void AdsManager::Register(Platform::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager")
        .Field("WatchAdForExraCoinsGo", &AdsManager::WatchAdForExraCoinsGo)
        .Field("RewardText", &AdsManager::RewardText)
        .Field("ShowAdButton", &AdsManager::ShowAdButton)
        .Field("Hand", &AdsManager::Hand)
        .Operation("ShowRewardedAd", &AdsManager::ShowRewardedAd)
        .Operation("OnWatchButtonAdClicked", &AdsManager::OnWatchButtonAdClicked)
        .Operation("ShowInterstitialAdWhenOpeningStore", &AdsManager::ShowInterstitialAdWhenOpeningStore)
        .Operation("CloseAdPanel", &AdsManager::CloseAdPanel);
}
