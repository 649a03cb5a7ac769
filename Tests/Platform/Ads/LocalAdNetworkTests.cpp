#include "Platform/Ads/AdEventReceiver.h"
#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/LocalPrimaryAdNetwork.h"
#include "Platform/Ads/LocalSecondaryAdNetwork.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::HeadlessPlayer;
using Platform::Ads::AdShowResult;

// Tests that need a working secondary network initialise it with this key; the ones that want it
// uninitialised pass an empty string.
const std::string ValidKey(86, 'k');
// StepSeconds converts by this rate. The timings below hold only while the player advances a
// thirtieth of a second per frame.
constexpr int FramesPerSecond = 30;

// Takes the secondary network's events.
class EventRecorder : public Platform::ComponentOf<EventRecorder>, public Platform::Ads::AdEventReceiver {
public:
    // Events are kept in order of arrival, with duplicates, so tests can compare the whole
    // sequence.
    void OnSecondaryAdEvent(const std::string& event) override { Events.push_back(event); }
    std::vector<std::string> Events;
};

// A scene on the headless backend with the local networks, a receiver of their events named
// "Receiver", and a full-screen button under everything that counts the presses that reach it.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the player already exists. The receiver is
    // in the scene before Start and before a test registers it by name.
    LocalAdNetworkTest() {
        GameObject& canvas = player.Scene().CreateObject("GameCanvas");
        canvas.AddComponent<Platform::Ui::Canvas>();
        GameObject& under = player.Scene().CreateObject("UnderButton", &canvas);
        auto& rect = under.AddComponent<Platform::Ui::RectTransform>();
        // Anchors from corner to corner stretch the button over the whole canvas, so a press
        // anywhere reaches it unless something above takes the pointer.
        rect.SetAnchors({0, 0}, {1, 1});
        under.AddComponent<Platform::Ui::Image>();
        under.AddComponent<Platform::Ui::Button>().Clicked().AddListener([this] { ++pressesUnder; });
        recorder = &player.Scene().CreateObject("Receiver").AddComponent<EventRecorder>();
        player.Start();
    }

    Platform::Ads::AdNetworks& Networks() { return player.Host().AdNetworks(); }
    // The dereference relies on the player being made with AdsMode::Local below; this accessor and
    // the next one make no check for null.
    Platform::Ads::LocalPrimaryAdNetwork& Primary() { return *Networks().LocalPrimary(); }
    Platform::Ads::LocalSecondaryAdNetwork& Secondary() { return *Networks().LocalSecondary(); }
    // The key has to be set before Init, which decides whether the network works at all. The
    // receiver is registered by name, not by pointer, so it is looked up in the scene.
    void InitSecondary(const std::string& key) {
        Secondary().SetSdkKey(key);
        Secondary().Init();
        Secondary().RegisterEventReceiver("Receiver");
    }

    // Null when the scene has no such object, which the tests use as the sign that no video is
    // playing.
    GameObject* Overlay() { return player.Scene().Find("AdVideoOverlay"); }
    // Throws instead of returning null, so a missing widget fails the test with its name rather
    // than crashing in the caller.
    GameObject& Widget(const std::string& name) {
        GameObject* found = player.Scene().Find(name);
        if (found == nullptr) {
            throw std::logic_error("no active " + name);
        }
        return *found;
    }
    std::string TextOf(const std::string& name) {
        return Widget(name).GetComponent<Platform::Ui::Text>()->String();
    }
    // Presses and releases at the middle of the widget's screen rectangle: corners (100, 40) and
    // (140, 80) give (120, 60). Each half gets a frame of its own, so a call costs two frames of
    // the running video.
    void PressAt(const std::string& name) {
        const Platform::Ui::Rect rect =
            Widget(name).GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
        const glm::vec2 centre = (rect.Min + rect.Max) * 0.5f;
        player.SendPress(centre);
        player.Step(1);
        player.SendRelease(centre);
        player.Step(1);
    }
    // The added half rounds to the nearest frame, as the cast alone would cut off a product just
    // below a whole number. So 2.9 seconds is 87 frames and 0.2 seconds is 6.
    void StepSeconds(double seconds) { player.Step(static_cast<int>(seconds * FramesPerSecond + 0.5)); }

    // Declared before the player, so it is constructed first and destroyed after it, and the
    // messages of the player's start-up are captured too.
    Platform::LogCapture log;
    HeadlessPlayer player{
        {.ScreenWidth = 540, .ScreenHeight = 960, .AdsMode = Platform::Ads::AdsMode::Local}};
    // Points at a component owned by the scene, so it is valid only as long as the player keeps
    // that object.
    EventRecorder* recorder = nullptr;
    int pressesUnder = 0;
    std::vector<AdShowResult> results;
    // The callback holds the fixture's address and appends to results, so a show that reported
    // twice would be seen as two entries.
    Platform::Ads::PrimaryAdNetwork::ResultCallback Record() {
        return [this](AdShowResult result) { results.push_back(result); };
    }
};

TEST_F(LocalAdNetworkTest, ThePrimaryVideoIsReadyAFewSecondsAfterTheStart) {
    player.Step(1);
    EXPECT_FALSE(Primary().IsReady("rewardedVideo"));
    // After 1 + 87 frames, about 2.93 seconds, the video must still be loading; six frames more
    // make 3.13 seconds and it must be ready. The load time is thus pinned to about three seconds.
    StepSeconds(2.9);
    EXPECT_FALSE(Primary().IsReady("rewardedVideo"));
    StepSeconds(0.2);
    EXPECT_TRUE(Primary().IsReady("rewardedVideo"));
}

TEST_F(LocalAdNetworkTest, APrimaryShowPlaysTheOverlayToItsEndThenLoadsTheNextVideo) {
    StepSeconds(3.1);
    Primary().Show("rewardedVideo", Record());
    // Show uses up the loaded video at once, but the overlay is not built until the next frame.
    EXPECT_FALSE(Primary().IsReady("rewardedVideo"));
    EXPECT_EQ(Overlay(), nullptr);
    player.Step(1);
    ASSERT_NE(Overlay(), nullptr);
    auto* canvas = Overlay()->GetComponent<Platform::Ui::Canvas>();
    // Above the banner's 90, so a video covers a banner that is on screen.
    EXPECT_EQ(canvas->SortOrder(), 100);
    EXPECT_EQ(TextOf("AdTitle"), "ad_video");
    EXPECT_EQ(TextOf("AdCountdown"), "ad_ends_in: 5");
    // The backdrop takes the pointer: the game under the video gets nothing.
    player.SendPress({20, 20});
    player.Step(1);
    player.SendRelease({20, 20});
    player.Step(1);
    EXPECT_EQ(pressesUnder, 0);
    // With the two frames of the press, 62 frames or 2.07 seconds have passed since the overlay
    // appeared. Some 2.9 seconds remain, displayed as 3, and the bar should be about two fifths of
    // the way.
    StepSeconds(2);
    EXPECT_EQ(TextOf("AdCountdown"), "ad_ends_in: 3");
    const float progress = Widget("AdProgressBar").GetComponent<Platform::Ui::RectTransform>()->Size().x;
    EXPECT_GT(progress, 300.0f);
    EXPECT_LT(progress, 500.0f);
    // These 84 frames bring the video to about 4.87 seconds, still short of its end. The next 9
    // carry it past five seconds, where the single result must arrive.
    StepSeconds(2.8);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.3);
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Finished});
    EXPECT_EQ(Overlay(), nullptr);
    player.Step(1);
    EXPECT_EQ(player.Scene().Find("AdVideoOverlay"), nullptr);
    EXPECT_FALSE(Primary().IsReady("rewardedVideo"));
    // The next load starts by itself when the show ends, and takes the same three seconds as the
    // first.
    StepSeconds(3.1);
    EXPECT_TRUE(Primary().IsReady("rewardedVideo"));
    // The game's own buttons take the pointer again.
    player.SendPress({20, 20});
    player.Step(1);
    player.SendRelease({20, 20});
    player.Step(1);
    EXPECT_EQ(pressesUnder, 1);
}

TEST_F(LocalAdNetworkTest, TheSkipControlEndsThePrimaryShowSkipped) {
    StepSeconds(3.1);
    Primary().Show("rewardedVideo", Record());
    player.Step(1);
    // The press must be taken by the skip control and not fall through to the button beneath,
    // which the last check confirms.
    PressAt("AdSkipButton");
    player.Step(1);
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Skipped});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(pressesUnder, 0);
}

TEST_F(LocalAdNetworkTest, AShowWhileNotReadyFailsBetweenFrames) {
    // The failure is not reported from inside Show but on the next frame, so a caller is not
    // called back while it is still making the request.
    Primary().Show("rewardedVideo", Record());
    EXPECT_TRUE(results.empty());
    player.Step(1);
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Failed});
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdNetworkTest, AnUninitialisedSecondaryCannotLoadAndShowsNoBanner) {
    InitSecondary("");
    Secondary().LoadRewardedVideo();
    Secondary().ShowBanner(Platform::Ads::BannerHorizontal::Centre, Platform::Ads::BannerVertical::Top);
    EXPECT_TRUE(recorder->Events.empty());
    player.Step(1);
    EXPECT_EQ(recorder->Events, std::vector<std::string>{"LOADREWARDEDFAILED"});
    // Longer than a load takes, so a video that was loading in spite of the failure would be ready
    // by now.
    StepSeconds(4);
    EXPECT_FALSE(Secondary().IsRewardedVideoReady());
    EXPECT_EQ(player.Scene().Find("AdBanner"), nullptr);
}

TEST_F(LocalAdNetworkTest, TheSecondaryRewardedVideoTellsItsLoadItsRewardAndItsClose) {
    InitSecondary(ValidKey);
    Secondary().LoadRewardedVideo();
    // The same three seconds as the primary network's load: nothing after 87 frames, the event by
    // frame 93.
    StepSeconds(2.9);
    EXPECT_TRUE(recorder->Events.empty());
    StepSeconds(0.2);
    EXPECT_EQ(recorder->Events, std::vector<std::string>{"LOADEDREWARDED"});
    ASSERT_TRUE(Secondary().IsRewardedVideoReady());
    Secondary().ShowRewardedVideo();
    EXPECT_FALSE(Secondary().IsRewardedVideoReady());
    player.Step(1);
    ASSERT_NE(Overlay(), nullptr);
    StepSeconds(5.1);
    // The reward must come before the close. The parentheses round the vector keep the macro from
    // splitting its braces at the commas.
    EXPECT_EQ(recorder->Events,
              (std::vector<std::string>{"LOADEDREWARDED", "REWARDAPPROVEDINFO", "HIDDENREWARDED"}));
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdNetworkTest, ASkippedSecondaryVideoOnlyTellsItsClose) {
    InitSecondary(ValidKey);
    Secondary().LoadRewardedVideo();
    StepSeconds(3.1);
    // Drops the load's event, so the comparison below sees only what the show itself sent. A
    // skipped video must send no reward.
    recorder->Events.clear();
    Secondary().ShowRewardedVideo();
    player.Step(1);
    PressAt("AdSkipButton");
    player.Step(1);
    EXPECT_EQ(recorder->Events, std::vector<std::string>{"HIDDENREWARDED"});
}

TEST_F(LocalAdNetworkTest, TheInterstitialPaysNothingAndLoadsTheNextByItself) {
    InitSecondary(ValidKey);
    Secondary().PreloadInterstitial();
    StepSeconds(3.1);
    ASSERT_TRUE(Secondary().HasPreloadedInterstitial());
    Secondary().ShowInterstitial();
    player.Step(1);
    ASSERT_NE(Overlay(), nullptr);
    StepSeconds(5.1);
    EXPECT_EQ(recorder->Events, (std::vector<std::string>{"LOADEDINTERSTITIAL", "HIDDENINTERSTITIAL"}));
    // No second preload is requested, so the interstitial can only be ready again because the
    // network loaded it on its own.
    StepSeconds(3.1);
    EXPECT_TRUE(Secondary().HasPreloadedInterstitial());
}

TEST_F(LocalAdNetworkTest, TheBannerIsAStripAcrossTheTopEdge) {
    InitSecondary(ValidKey);
    Secondary().ShowBanner(Platform::Ads::BannerHorizontal::Centre, Platform::Ads::BannerVertical::Top);
    player.Step(1);
    GameObject* banner = player.Scene().Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponent<Platform::Ui::Canvas>()->SortOrder(), 90);
    const Platform::Ui::Rect strip =
        Widget("AdBannerStrip").GetComponent<Platform::Ui::RectTransform>()->Rect();
    EXPECT_FLOAT_EQ(strip.Min.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.Max.y - strip.Min.y, 130.0f);
    const float width = banner->GetComponent<Platform::Ui::Canvas>()->Size().x;
    // The two edges add up to the canvas width only if the margins are equal: with a width of 540,
    // edges at 20 and 520 pass, while 0 and 520 fail.
    EXPECT_FLOAT_EQ(strip.Min.x + strip.Max.x, width);
    EXPECT_EQ(TextOf("AdBannerText"), "ad_banner");
    // Asked again, it stays one banner.
    Secondary().ShowBanner(Platform::Ads::BannerHorizontal::Centre, Platform::Ads::BannerVertical::Top);
    player.Step(1);
    int banners = 0;
    for (const auto& root : player.Scene().Roots()) {
        // Roots already marked for destruction are left out, so only banners that will stay are
        // counted.
        banners += root->Name() == "AdBanner" && !root->BeingDestroyed() ? 1 : 0;
    }
    EXPECT_EQ(banners, 1);
}

TEST_F(LocalAdNetworkTest, AnEventWithoutItsReceiverIsDroppedWithAWarning) {
    InitSecondary("");
    // This registration replaces the fixture's receiver, which is why the recorder must stay empty
    // although it is still in the scene.
    Secondary().RegisterEventReceiver("Nobody");
    Secondary().LoadRewardedVideo();
    player.Step(1);
    EXPECT_TRUE(recorder->Events.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "An ad network event found no receiver named Nobody: LOADREWARDEDFAILED"));
}

// A scene that goes away takes the overlay with it; the show then ends as failed, and nothing of
// the old scene is touched.
TEST(LocalPrimaryAdNetwork, AShowWhoseSceneWentAwayFails) {
    // The network gets its texts through this function; the angle brackets prove that the title
    // went through it rather than being shown as a bare key.
    Platform::Ads::LocalPrimaryAdNetwork network([](const std::string& key) { return "<" + key + ">"; });
    std::vector<AdShowResult> results;
    auto scene = std::make_unique<Platform::Scene>();
    // The first Run lets loading begin at the scene's starting time. Advancing by 3.5 seconds
    // before the second takes it past the load time in a single step.
    network.Run(*scene);
    scene->Time().AdvanceFrame(3.5);
    network.Run(*scene);
    ASSERT_TRUE(network.IsReady("rewardedVideo"));
    network.Show("rewardedVideo", [&](AdShowResult result) { results.push_back(result); });
    network.Run(*scene);
    ASSERT_NE(scene->Find("AdVideoOverlay"), nullptr);
    EXPECT_EQ(scene->Find("AdVideoOverlay/AdTitle")->GetComponent<Platform::Ui::Text>()->String(),
              "<ad_video>");
    // Destroys the overlay together with its scene while the show is still running. The next Run
    // gets a different scene and must report the failure without building an overlay there.
    scene.reset();
    Platform::Scene next;
    network.Run(next);
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Failed});
    EXPECT_EQ(next.Find("AdVideoOverlay"), nullptr);
}

} // namespace
