#include "Platform/Core/Clock.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Comps/RainbowComp.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Capture.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Source/Single/InfoMessages.h"
#include "Source/Single/SettingsUi.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using GameOnTheWindow::SteppedClock;

// The labels of the settings panel and the boost button with the keys they show, as the game in
// `language` shows them (the window's game runs in English; these are set again from the table).
void ShowIn(Platform::Scene& scene, std::string_view language) {
    const Translator::Dict& dict = Translator::DictForLanguage(language);
    const std::string face = "Hud/SettingsCanvas/SettingsPanel/PanelFace/";
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"Hud/HudCanvas/RainbowButton/NextTreeText", "next_tree"},
        {face + "SettingsTitle", "settings"},
        {face + "MusicRow/MusicLabel", "music"},
        {face + "SoundRow/SoundLabel", "sound"},
        {face + "MusicRow/MusicToggle/MusicStateText", "on"},
        {face + "SoundRow/SoundToggle/SoundStateText", "off"},
        {face + "ScreenshotButton/ScreenshotText", "screenshot"},
        {face + "CloseButton/CloseText", "close"}};
    for (const auto& [path, key] : labels) {
        scene.Find(path)->GetComponent<Platform::Ui::Text>()->SetString(dict.at(key));
    }
}

class HudPicture : public ::testing::TestWithParam<std::string_view> {};

// The settings panel over the dimmed board, with the music on, the sounds off and the screenshot
// button under them, drawn by the real renderer in a 540 x 960 window; and the bottom row with the
// boost button under it.
TEST_P(HudPicture, TheSettingsPanelShowsBothTogglesAndTheScreenshotButton) {
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    Platform::Scene& scene = host.Scene();
    auto& settings = *scene.FindObjectOfType<SettingsUi>();
    settings.SettingsPanel->SetActive(true);
    settings.ToggleSound();
    // The panel's labels translate their keys in its first frame.
    game.Clock.Step(host, 1);
    ShowIn(scene, GetParam());
    game.Clock.Step(host, 2);
    const Platform::Texture2D picture = host.LastFrame();
    // The sound off for this window only: the store of the next test starts afresh.
    settings.ToggleSound();
    Gold::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "SettingsPanel_" + std::string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(InThreeLanguages, HudPicture, ::testing::Values("en", "de", "pl"),
                         [](const auto& info) { return std::string(info.param); });

// Three toasts asked for a few frames apart, one under the other over the board, and the boost
// button with its hand at the bottom.
TEST(HudToastsPicture, ThreeToastsReadOneUnderTheOther) {
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    for (const char* key : {"reward_added", "ad_skipped", "ad_is_not_ready"}) {
        InfoMessages::Instance().ShowMessage(Translator::Translate(key));
        game.Clock.Step(host, 6);
    }
    host.Scene().FindObjectOfType<RainbowComp>()->Hand->GameObject().SetActive(true);
    game.Clock.Step(host, 6);
    const Platform::Texture2D picture = host.LastFrame();
    Gold::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "HudToasts"));
}

// What the player reads after two screenshots, in German: the first saved (the file's name on a
// line of its own), the second refused because the ScreenShots folder has gone meanwhile (the
// window's game started in English: only the toasts are German).
TEST(ScreenshotToastsPicture, TheSavedFilesNameAndTheMissingFolderFitTheirToasts) {
    // The random waits as a fresh process draws them, whichever test ran before.
    S::ResetForTests();
    const Platform::TempFolder desktop;
    std::filesystem::create_directory(desktop / "ScreenShots");
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    Platform::Scene& scene = host.Scene();
    scene.Device().SetDesktopFolder(desktop.Path());
    scene.Device().SetSystemLanguage("de");
    Translator::ResetForTests();
    // A fixed local time, so that the picture shows the same name every run.
    scene.Clock().MoveBy(Platform::Clock::ParseLocalDateTime("2026-12-24T10:00:00").value() -
                         scene.Clock().NowTicks());
    Capture& capture = *scene.FindObjectOfType<Capture>();
    capture.SaveScreenshot();
    game.Clock.Step(host, 6);
    std::filesystem::remove_all(desktop / "ScreenShots");
    capture.SaveScreenshot();
    game.Clock.Step(host, 12);
    const Platform::Texture2D picture = host.LastFrame();
    Translator::ResetForTests();
    Gold::ResetForTests();
    S::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "ScreenshotToasts_de"));
}

} // namespace
