/*
 * Measures the ad texts in eight languages against the rects of the labels that show them. One
 * started game scene serves all languages: `Named` finds a label, and `ExpectFits` puts the text
 * into it and compares its preferred size and line breaks with the rect. The scene's labels are
 * reused from language to language, while the video overlay and the banner are built anew for
 * each.
 */
#include "Platform/Ads/AdBanner.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Single/AdsManager.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using AdsLabelsFitTest = GameSceneTest;

constexpr std::array<const char*, 8> Languages{"en", "tr", "de", "fr", "es", "it", "nl", "pl"};
// The widest amounts the gold format makes.
const std::string WidestAmount = "999.99Q";

// Whether `label`, showing `text`, fits its rect with the real font's metrics.
void ExpectFits(Platform::GameObject& label, const std::string& text, const std::string& language,
                std::size_t lines = 1) {
    // `lines` is the exact number of lines wanted, and 0 accepts any number; the height check
    // still bounds a text that wraps. A missing `Text` ends this call only, and the test goes on
    // with the next label.
    auto* widget = label.GetComponent<Platform::Ui::Text>();
    ASSERT_NE(widget, nullptr) << label.Path();
    // Set before anything is measured, as the size and the layout below are those of the text now
    // in the label. The label keeps it afterwards.
    widget->SetString(text);
    const glm::vec2 box = label.GetComponent<Platform::Ui::RectTransform>()->Rect().Size();
    const glm::vec2 size = widget->PreferredSize();
    EXPECT_LE(size.x, box.x) << language << ": " << label.Path() << " \"" << text << "\"";
    EXPECT_LE(size.y, box.y) << language << ": " << label.Path() << " \"" << text << "\"";
    // A label of one line does not wrap; the reward text may, within its rect.
    EXPECT_EQ(lines == 0 || widget->Layout().Lines().size() == lines, true)
        << language << ": " << label.Path() << " \"" << text << "\"";
    // and where it wraps, no line starts with the separator before an amount.
    for (const auto& line : widget->Layout().Lines()) {
        // The count is tested first because an empty line has no first glyph to look up. A break
        // that left ": 718.8B" at the start of a line would fail here.
        EXPECT_FALSE(line.GlyphCount > 0 && widget->Layout().Glyphs()[line.FirstGlyph].Codepoint == U':')
            << language << ": " << label.Path() << " \"" << text << "\"";
    }
}

// Throws on a wrong path, so callers can use the reference unchecked and the test fails with the
// path in its message.
Platform::GameObject& Named(Platform::Scene& scene, const std::string& path) {
    Platform::GameObject* found = scene.Find(path);
    if (found == nullptr) {
        throw std::logic_error("no " + path);
    }
    return *found;
}

// The texts are composed here as the game composes them and set directly, so no restart is needed
// to change the language.
TEST_F(AdsLabelsFitTest, EveryAdsLabelFitsItsRectInEveryLanguage) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    Platform::Scene& scene = game.Scene();
    // Opened so that its labels have their rects.
    Named(scene, "Ads/AdsPanelCanvas/WatchAdForExraCoinsGo").SetActive(true);
    Translator::Translate("welcome");
    for (const char* language : Languages) {
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        // `at` throws for a key the language lacks, so a missing translation fails the test. The
        // lambda refers to this pass's `dict`, and the overlay and banner that use it live no
        // longer than the pass.
        const auto text = [&](const std::string& key) { return dict.at(key); };
        const std::string panel = "Ads/AdsPanelCanvas/WatchAdForExraCoinsGo/RewardPanel/";
        // The welcome-back offer with both amounts at their widest. The next call puts the reward
        // button's shorter offer into the same label, so the one rect has to hold either.
        ExpectFits(Named(scene, panel + "RewardText"),
                   text("welcome") + "\n" + text("you_earned") + " : " + WidestAmount + "\n" +
                       text("watch_ad_double") + " : " + WidestAmount,
                   language, 0);
        ExpectFits(Named(scene, panel + "RewardText"), text("watch_ad_earn") + " : " + WidestAmount, language,
                   0);
        // The amounts of an hour away from a grand board, which German and Polish wrap.
        ExpectFits(Named(scene, panel + "RewardText"),
                   text("welcome") + "\n" + text("you_earned") + " : 718.8B\n" + text("watch_ad_double") +
                       " : 1.44T",
                   language, 0);
        ExpectFits(Named(scene, panel + "ShowAdButton/WatchAdText"), text("watch_ad"), language);
        ExpectFits(Named(scene, panel + "NoThanksButton/NoThanksText"), text("no_thanks"), language);
        // May wrap, unlike the two buttons above, as long as it stays within the button's height.
        ExpectFits(Named(scene, "Ads/AdsButtonCanvas/FreeGoldButton/FreeGoldText"), text("free_gold"),
                   language, 0);

        const Platform::Ads::AdTextLookup lookup = text;
        // Built for each language with that language's lookup; its labels are then checked by the
        // same rules as the scene's.
        Platform::Ads::AdOverlay overlay(scene, lookup, 0.0);
        Platform::GameObject& root = *overlay.Root();
        ExpectFits(*root.FindChild("AdTitle"), text("ad_video"), language);
        // The countdown is checked with one digit, in the form "text: 5", without the space before
        // the colon that the reward texts have.
        ExpectFits(*root.FindChild("AdCountdown"), text("ad_ends_in") + ": 5", language);
        ExpectFits(*root.FindChild("AdSkipButton/AdSkipText"), text("ad_skip"), language);
        Platform::Ads::AdBanner banner;
        banner.Show(scene, lookup, Platform::Ads::BannerHorizontal::Centre,
                    Platform::Ads::BannerVertical::Top);
        ExpectFits(*banner.Root()->FindChild("AdBannerStrip/AdBannerText"), text("ad_banner"), language);
        // Taken down before the next language builds its own, with a frame run in between.
        overlay.Remove();
        game.Step(1);
    }
}

} // namespace
