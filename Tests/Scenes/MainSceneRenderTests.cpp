#include "Platform/Core/Clock.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Device/Device.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollView.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Engine/PlayerData.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Capture.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Source/Single/Store.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/DrawnMainScene.h"
#include "Tests/Support/GlErrorLog.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

namespace GroveTests {
namespace {

// The window as a player sees the game: a saved board of young, middle and magical trees with a
// few empty slots, two seconds into the run.
TEST(MainSceneRender, ABoardOfTreesLooksAsItsPicture) {
    const Platform::LogCapture log;
    DrawnMainScene scene(
        {0, 1, 2, -1, 3, 5, 6, 7, 9, -1, 10, 11, 12, 13, 14, 15, 16, 17, -1, 19, 20, 21, 22, 24, 25});
    scene.Step(60);
    scene.Draw();
    EXPECT_TRUE(MatchesReference(scene.Window(), "MainSceneBoard"));
    EXPECT_TRUE(NoGlErrorLogged(log));
}

// Every pass the game's window runs, in the real SDL backend's renderer: a full board, the store
// open and scrolled, the new-tree card over it, a merge burst, and the F12 capture into a render
// texture four times the rendering size. A format or call that GL ES 3.0 refuses logs its error.
class MainSceneGlErrors : public ::testing::Test {
protected:
    ~MainSceneGlErrors() override {
        Gold::ResetForTests();
        S::ResetForTests();
        Translator::ResetForTests();
    }

    static std::string FullBoard() {
        PlayerData saved;
        saved.TreeData = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25};
        saved.TotalGold = 50000;
        saved.Time = std::to_string(Platform::Clock::ParseLocalDateTime("2026-06-01T12:00:00").value());
        return saved.ToJson();
    }

    const Platform::LogCapture _log;
    GroveTests::OffscreenGlContext _keepsTheGlDriverLoaded;
    Platform::TempFolder _desktop;
};

TEST_F(MainSceneGlErrors, NoPassOfTheGameLogsAGlError) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::filesystem::create_directory(_desktop / "ScreenShots");
    GameOnTheWindow::SteppedClock clock;
    std::unique_ptr<Platform::Host> host = GameOnTheWindow::Open(clock);
    host->Device().SetDesktopFolder(_desktop.Path());
    host->Preferences()->SetString(C::KeyPD, FullBoard());
    host->Preferences()->SetInt(C::KeyLastUnlockedTree, 25);
    host->Start();
    clock.Step(*host, 2);

    Store& store = *host->Scene().FindObjectOfType<Store>();
    store.GameObject()
        .FindChild("StoreButtonCanvas/StoreButton")
        ->GetComponent<Platform::Ui::Button>()
        ->Click();
    clock.Step(*host, 2);
    auto& list = *store.ContentParent->Parent()->GetComponent<Platform::Ui::ScrollView>();
    list.SetScrollPosition(list.MaxScroll());
    clock.Step(*host, 2);

    Discover::Instance().ShowDiscoverCard(5);
    clock.Step(*host, 2);

    ParticleEffects& effects = ParticleEffects::Instance();
    effects.StartRoutine(effects.PlayMergeParticleEffect(S::IndexToPosition(12)));
    effects.PlayAddTreeParticleEffect(S::IndexToPosition(6));
    clock.Step(*host, 6);

    host->Scene().FindObjectOfType<Capture>()->SaveScreenshot();
    clock.Step(*host, 1);

    const auto shots = std::filesystem::directory_iterator(_desktop / "ScreenShots");
    EXPECT_EQ(std::distance(begin(shots), end(shots)), 1) << "the capture was drawn and saved";
    EXPECT_TRUE(NoGlErrorLogged(_log));
}

} // namespace
} // namespace GroveTests
