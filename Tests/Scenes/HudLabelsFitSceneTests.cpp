#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Single/InfoMessages.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 8> Languages = {"en", "tr", "de", "fr", "es", "it", "nl", "pl"};

class HudLabelsFitSceneTest : public GameSceneTest {
protected:
    // Starts from a saved record with an empty board, no gold and no time away.
    HudLabelsFitSceneTest() { SetEarlierRun(Record(Board({}), 0, 0)); }

    // Lays `text` out in the label, in the real font at the label's own size and weight, and
    // checks that it stays inside the label's rect.
    static void ExpectFits(Platform::Ui::Text& label, const std::string& text, const std::string& what) {
        label.SetString(text);
        // Has to be read after SetString, because it measures the text the label holds at that
        // moment.
        const glm::vec2 needs = label.PreferredSize();
        const Platform::Ui::Rect rect =
            label.GameObject().GetComponent<Platform::Ui::RectTransform>()->Rect();
        const glm::vec2 has = rect.Max - rect.Min;
        EXPECT_LE(needs.x, has.x) << what << ": \"" << text << "\" is too wide";
        EXPECT_LE(needs.y, has.y) << what << ": \"" << text << "\" is too tall";
    }
};

TEST_F(HudLabelsFitSceneTest, EveryLabelOfTheBoostButtonTheSettingsAndTheToastsFitsInEveryLanguage) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    SceneWidgets::Click(game, "SettingsButton");
    const std::string face = "Hud/SettingsCanvas/SettingsPanel/PanelFace/";
    struct Label {
        std::string Path;
        std::vector<std::string> Keys;
    };
    const std::vector<Label> labels = {
        {"Hud/HudCanvas/RainbowButton/NextTreeText", {"next_tree"}},
        {face + "SettingsTitle", {"settings"}},
        {face + "MusicRow/MusicLabel", {"music"}},
        {face + "SoundRow/SoundLabel", {"sound"}},
        {face + "MusicRow/MusicToggle/MusicStateText", {"on", "off"}},
        {face + "SoundRow/SoundToggle/SoundStateText", {"on", "off"}},
        {face + "CloseButton/CloseText", {"close"}},
    };
    // The table is read on the first translation.
    ASSERT_NE(Translator::Translate("settings"), "?");
    for (std::string_view language : Languages) {
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        for (const Label& label : labels) {
            auto& text = SceneWidgets::Widget<Platform::Ui::Text>(game, label.Path);
            for (const std::string& key : label.Keys) {
                ExpectFits(text, dict.at(key), std::string(language) + " " + label.Path);
            }
        }
    }
    // The seconds: two digits at most.
    ExpectFits(SceneWidgets::Widget<Platform::Ui::Text>(game, "Hud/HudCanvas/RainbowButton/TimeText"), "10",
               "the seconds");

    // The toasts the game shows, each in a toast of its own.
    InfoMessages::Instance().ShowMessage("");
    game.Step(1);
    auto& message = SceneWidgets::Widget<Platform::Ui::Text>(game, "Hud/ToastCanvas/Info(Clone)/MessageText");
    for (std::string_view language : Languages) {
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        for (const char* key : {"ad_is_not_ready", "ad_failed", "ad_skipped", "reward_added", "save_failed",
                                "screenshot_no_desktop", "screenshot_no_folder", "screenshot_failed"}) {
            ExpectFits(message, dict.at(key), std::string(language) + " toast " + key);
        }
        // With the file's name on a line of its own; every digit is as wide as any other.
        ExpectFits(message, dict.at("screenshot_saved") + "\nSS-2026.12.24.10.00.00.png",
                   std::string(language) + " toast screenshot_saved");
    }
}

} // namespace
