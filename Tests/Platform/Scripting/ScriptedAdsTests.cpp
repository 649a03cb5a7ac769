/*
 * Checks that script commands act on the scripted ad networks at their stated frames. Each Turn()
 * plays one frame, counted from 0, so code between two turns sees what the earlier commands left
 * behind. The primary network answers through the callback given to Show, while the secondary one
 * sends text events to an object registered by name. A command that cannot be carried out ends the
 * run with a ScriptError naming script, line and frame.
 */
#include "Platform/Ads/AdEventReceiver.h"
#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Scripting/ScriptError.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ScriptingTests {
namespace {

using Platform::Ads::AdShowResult;

// Notes each event of the secondary network with the frame it arrived in.
class AdEventProbe : public Platform::ComponentOf<AdEventProbe>, public Platform::Ads::AdEventReceiver {
public:
    void OnSecondaryAdEvent(const std::string& event) override {
        Events.emplace_back(Scene().Time().FrameCount(), event);
    }
    std::vector<std::pair<long, std::string>> Events;
};

TEST(ScriptedAds, TheCommandsSetReadinessEndShowsAndSendEventsThatArriveBetweenFrames) {
    ScriptedHost run("at 1 ads primary ready on\n"
                     "at 3 ads primary result skipped\n"
                     "at 4 ads secondary event LOADEDREWARDED now\n"
                     "at 4 ads secondary ready on\n"
                     "at 6 quit\n");
    auto& probe = run.Scene().CreateObject("AdsManager").AddComponent<AdEventProbe>();
    Platform::Ads::ScriptedPrimaryAdNetwork& primary = *run.host.AdNetworks().ScriptedPrimary();
    Platform::Ads::ScriptedSecondaryAdNetwork& secondary = *run.host.AdNetworks().ScriptedSecondary();
    // The receiver is given by name, so this string must match the object created above for the
    // probe to hear anything.
    secondary.RegisterEventReceiver("AdsManager");
    run.runner.Turn();
    EXPECT_FALSE(primary.IsReady("rewardedVideo"));
    // This turn is frame 1, where the first script line applies; the turn before it was frame 0,
    // so readiness was still off.
    run.runner.Turn();
    ASSERT_TRUE(primary.IsReady("rewardedVideo"));
    std::vector<std::pair<long, AdShowResult>> results;
    // Showing uses up the readiness at once, without another turn. The result command waits for
    // frame 3, so turn 2 must leave the list empty.
    primary.Show("rewardedVideo",
                 [&](AdShowResult result) { results.emplace_back(run.Scene().Time().FrameCount(), result); });
    EXPECT_FALSE(primary.IsReady("rewardedVideo"));
    run.runner.Turn();
    EXPECT_TRUE(results.empty());
    run.runner.Turn();
    // Ended as turn 3 began, delivered before that frame's updates.
    EXPECT_EQ(results, (std::vector<std::pair<long, AdShowResult>>{{3, AdShowResult::Skipped}}));
    run.runner.Run();
    // Everything after the word event is the text, so the space and "now" arrive too.
    EXPECT_EQ(probe.Events, (std::vector<std::pair<long, std::string>>{{4, "LOADEDREWARDED now"}}));
    // Without a key the secondary network has nothing ready, and the script is told so.
    EXPECT_FALSE(secondary.IsRewardedVideoReady());
    EXPECT_TRUE(run.log.Contains(Platform::LogLevel::Warning,
                                 "test.script:4: the secondary ad network is not initialised (no well-formed "
                                 "--ad-key or GROVE_AD_KEY), so it has nothing ready"));
}

TEST(ScriptedAds, AResultWithoutAShowOrAdsWithoutTheScriptedNetworksStopTheRunAtTheirFrame) {
    ScriptedHost run("at 2 ads primary result finished\n");
    try {
        run.runner.Run(10);
        ADD_FAILURE() << "ran to the end";
    } catch (const Platform::ScriptError& error) {
        EXPECT_STREQ(error.what(),
                     "test.script:1: ads primary result: the primary network is showing no video at frame 2");
    }
    EXPECT_TRUE(run.host.HasQuit());

    Platform::LogCapture log;
    Platform::Host local(std::make_unique<Platform::HeadlessBackend>(),
                         Platform::HostOptions{.AdsMode = Platform::Ads::AdsMode::Local});
    // The cast holds because this host was built on a HeadlessBackend just above.
    Platform::ScriptRunner runner(local, static_cast<Platform::HeadlessBackend&>(local.Backend()),
                                  Platform::Script::Parse("at 1 ads secondary ready on", "local.script"),
                                  log);
    try {
        runner.Run(10);
        ADD_FAILURE() << "ran to the end";
    } catch (const Platform::ScriptError& error) {
        EXPECT_STREQ(
            error.what(),
            "local.script:1: ads commands need the scripted ad networks (--ads scripted) at frame 1");
    }
}

} // namespace
} // namespace ScriptingTests
