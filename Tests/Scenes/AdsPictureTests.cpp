#include "Platform/Ads/AdBanner.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The labels of the reward panel and the reward button in one language of the table, as the
// Translate components would show them in a run in that language.
void ShowPanelIn(GameOnTheWindow::StartedGame& game, const Translator::Dict& dict) {
    Platform::Scene& scene = game.Host->Scene();
    const std::string panel = "Ads/AdsPanelCanvas/WatchAdForExraCoinsGo";
    scene.Find(panel)->SetActive(true);
    // Its labels translate their keys as they start; the texts are set after that.
    game.Clock.Step(*game.Host, 1);
    const auto set = [&](const std::string& path, const std::string& text) {
        scene.Find(path)->GetComponent<Platform::Ui::Text>()->SetString(text);
    };
    set(panel + "/RewardPanel/RewardText", dict.at("welcome") + "\n" + dict.at("you_earned") + " : 9.6K\n" +
                                               dict.at("watch_ad_double") + " : 19.2K");
    set(panel + "/RewardPanel/ShowAdButton/WatchAdText", dict.at("watch_ad"));
    set(panel + "/RewardPanel/NoThanksButton/NoThanksText", dict.at("no_thanks"));
    set("Ads/AdsButtonCanvas/FreeGoldButton/FreeGoldText", dict.at("free_gold"));
}

// The reward panel over the game, then the local networks' video over everything with the banner
// at the top, drawn by the real renderer in a 540 x 960 window, in English and in German (the
// longest texts). Kept among the test pictures to look at.
TEST(AdsPicture, TheRewardPanelAndTheVideoOverlayWithTheBanner) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        GameOnTheWindow::StartedGame game;
        Platform::Host& host = *game.Host;
        Translator::Translate("welcome");
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        ShowPanelIn(game, dict);
        game.Clock.Step(host, 2);
        EXPECT_TRUE(
            GroveTests::MatchesReference(host.LastFrame(), std::string("AdsRewardPanel_") + language));

        const Platform::Ads::AdTextLookup lookup = [&dict](const std::string& key) { return dict.at(key); };
        Platform::Ads::AdBanner banner;
        banner.Show(host.Scene(), lookup, Platform::Ads::BannerHorizontal::Centre,
                    Platform::Ads::BannerVertical::Top);
        game.Clock.Step(host, 1);
        EXPECT_TRUE(GroveTests::MatchesReference(host.LastFrame(), std::string("AdsBanner_") + language));
        Platform::Ads::AdOverlay overlay(host.Scene(), lookup, host.Scene().Time().GameTime());
        game.Clock.Step(host, 45);
        overlay.Advance(host.Scene().Time().GameTime());
        game.Clock.Step(host, 1);
        EXPECT_TRUE(
            GroveTests::MatchesReference(host.LastFrame(), std::string("AdsVideoOverlay_") + language));
        Gold::ResetForTests();
    }
}

} // namespace
