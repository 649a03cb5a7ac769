#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/AdServices.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Ads/SecretText.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::LogLevel;

const std::string ValidKey = std::string(30, 'Q') + "-_" + std::string(30, 'r') + std::string(24, '5');
const std::string OtherValidKey(86, 'z');

TEST(SecretText, TakingMovesTheSecretOutAndLeavesAnEmptyHolderInItsOwnBuffer) {
    for (const std::string& secret : {std::string("short"), ValidKey}) {
        SCOPED_TRACE(secret.size());
        std::string holder = secret;
        const std::string taken = Platform::Ads::TakeSecret(holder);
        EXPECT_EQ(taken, secret);
        EXPECT_EQ(holder, "");

        std::string wiped = secret;
        const char* buffer = wiped.data();
        const std::size_t capacity = wiped.capacity();
        Platform::Ads::WipeSecret(wiped);
        EXPECT_EQ(wiped, "");
        // Wiped where it lay: no new buffer was made, so the old one is the one overwritten.
        EXPECT_EQ(wiped.data(), buffer);
        EXPECT_EQ(wiped.capacity(), capacity);
    }
}

TEST(AdServices, HandTheKeyOutOnce) {
    Platform::Ads::AdServices services;
    EXPECT_EQ(services.TakeSecondarySdkKey(), "");
    services.SetSecondarySdkKey(ValidKey);
    services.SetSecondarySdkKey(OtherValidKey);
    EXPECT_EQ(services.TakeSecondarySdkKey(), OtherValidKey);
    EXPECT_EQ(services.TakeSecondarySdkKey(), "");
}

// Options → host → networks → services: each holder on the way is left empty.
TEST(AdServices, TheHeadlessPlayersKeyReachesTheServicesAndTheOptionsKeepNone) {
    Platform::HeadlessPlayer player({.AdSdkKey = ValidKey});
    EXPECT_EQ(player.Options().AdSdkKey, "");
    Platform::Ads::AdServices& services = player.Host().AdNetworks().Services();
    EXPECT_EQ(services.TakeSecondarySdkKey(), ValidKey);
    EXPECT_EQ(services.TakeSecondarySdkKey(), "");
}

// A key set after Init (a second manager's, a copied one's) changes nothing: the network stays as
// the first key made it, with one warning that does not show the late key.
TEST(KeyedSecondaryAdNetwork, AKeySetAfterInitIsIgnoredWithAWarning) {
    struct Case {
        const char* Name;
        std::string First;
        std::string Late;
        bool Initialised;
    };
    const Case cases[] = {
        {"valid, then another", ValidKey, OtherValidKey, true},
        {"valid, then malformed", ValidKey, "short", true},
        {"valid, then none", ValidKey, "", true},
        {"none, then valid", "", OtherValidKey, false},
        {"malformed, then valid", ValidKey.substr(1), OtherValidKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Platform::LogCapture log;
        Platform::Ads::ScriptedSecondaryAdNetwork network;
        network.SetReady(true);
        network.SetSdkKey(c.First);
        network.Init();
        log.Clear();

        network.SetSdkKey(c.Late);
        network.Init();

        EXPECT_EQ(network.Initialised(), c.Initialised);
        EXPECT_EQ(network.IsRewardedVideoReady(), c.Initialised);
        ASSERT_EQ(log.Entries().size(), 1u);
        const Platform::LogEntry& warning = log.Entries()[0];
        EXPECT_EQ(warning.Level, LogLevel::Warning);
        EXPECT_EQ(warning.Text, "The secondary ad network was given an SDK key after its initialisation; the "
                                "key is ignored");
    }
}

// Before Init the last key set is the one used.
TEST(KeyedSecondaryAdNetwork, BeforeInitALaterKeyReplacesTheEarlierOne) {
    Platform::LogCapture log;
    Platform::Ads::ScriptedSecondaryAdNetwork network;
    network.SetSdkKey("short");
    network.SetSdkKey(ValidKey);
    network.Init();
    EXPECT_TRUE(network.Initialised());
    EXPECT_EQ(log.CountText("The secondary ad network is initialised"), 1u);
}

} // namespace
