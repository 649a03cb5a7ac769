#include "Platform/Core/GameObject.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ScrollView.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Source/Single/Store.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using GameOnTheWindow::SteppedClock;

// The store panel drawn by the real renderer in a 540 x 960 window, at the top of its list and
// scrolled to its foot, in English, German (long words) and Polish (its letters): the reference pictures are
// the look to judge. Levels 1 to 5 are open (the highest merged is 6) and the gold buys some of them.
class StorePanelPicture : public ::testing::TestWithParam<const char*> {
protected:
    StorePanelPicture() { Reset(); }
    ~StorePanelPicture() override { Reset(); }

    static void Reset() {
        Gold::ResetForTests();
        S::ResetForTests();
        Translator::ResetForTests();
    }

    GroveTests::OffscreenGlContext _keepsTheGlDriverLoaded;
};

TEST_P(StorePanelPicture, TheListShowsItsRowsFromTheTopAndTheFoot) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string language = GetParam();
    SteppedClock clock;
    std::unique_ptr<Platform::Host> host = GameOnTheWindow::Open(clock);
    host->Device().SetSystemLanguage(language);
    host->Preferences()->SetInt(C::KeyLastUnlockedTree, 6);
    host->Start();
    clock.Step(*host, 1);
    Gold::Instance().SetGold(12000);

    Store& store = *host->Scene().FindObjectOfType<Store>();
    store.GameObject()
        .FindChild("StoreButtonCanvas/StoreButton")
        ->GetComponent<Platform::Ui::Button>()
        ->Click();
    clock.Step(*host, 2);
    EXPECT_TRUE(GroveTests::MatchesReference(host->LastFrame(), "StorePanelTop_" + language));

    auto& list = *store.ContentParent->Parent()->GetComponent<Platform::Ui::ScrollView>();
    list.SetScrollPosition(list.MaxScroll());
    clock.Step(*host, 2);
    EXPECT_GT(list.ScrollPosition(), 0.0f);
    EXPECT_TRUE(GroveTests::MatchesReference(host->LastFrame(), "StorePanelFoot_" + language));
}

INSTANTIATE_TEST_SUITE_P(Store, StorePanelPicture, ::testing::Values("en", "de", "pl"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

namespace {

// The purchase hint's hand at its largest over the store button, where the hint shows it.
TEST(StoreHandPicture, TheHandPointsAtTheStoreButton) {
    GameOnTheWindow::StartedGame game;
    Store& store = *game.Host->Scene().FindObjectOfType<Store>();
    ASSERT_TRUE(store.Hand);
    store.Hand->GameObject().SetActive(true);
    game.Clock.Step(*game.Host, 2);
    const Platform::Texture2D picture = game.Host->LastFrame();
    Gold::ResetForTests();
    S::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "StoreHandOverButton"));
}

} // namespace
