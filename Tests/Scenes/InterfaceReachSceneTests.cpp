#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/Screen.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/PointerTarget.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The interface as a thumb and an eye meet it: targets big enough to hit, words that keep clear of
// their buttons' edges, and the gold total in sight while shopping, in a phone's window and in a
// landscape desktop one.
struct Window {
    const char* Name;
    int Width;
    int Height;
};

void PrintTo(const Window& c, std::ostream* out) {
    *out << c.Name;
}

// A thumb's target: 140 reference units, about 48 dp on a phone, and 48 points in any window.
constexpr float TargetUnits = 140.0f;
constexpr float TargetPoints = 48.0f;
// The room a button's words leave to each side: clear of the rounded corners.
constexpr float TextMarginUnits = 24.0f;

class InterfaceReachSceneTest : public GameSceneTest, public ::testing::WithParamInterface<Window> {
protected:
    InterfaceReachSceneTest() {
        Translator::ResetForTests();
        // Every row of the store unlocked, with gold to buy.
        SetRun(Board({{0, 0}}), 1e6);
    }
    ~InterfaceReachSceneTest() override { Translator::ResetForTests(); }

    void SetRun(const std::vector<int>& board, double gold) {
        SetEarlierRun(Record(board, gold, 0));
        _store->SetInt("LastUnlockedTree_0", 25);
    }

    GameScene& Started(const char* language = "en") {
        _scene.Scene().Screen().SetSize(GetParam().Width, GetParam().Height);
        _scene.Scene().Device().SetSystemLanguage(language);
        _scene.Start();
        _scene.Step(2);
        return _scene;
    }

    // Every panel and widget shown, as the text-fit tests show them.
    static void ShowEverything(GameScene& game) {
        for (const auto& root : game.Scene().Roots()) {
            ShowAll(*root);
        }
        game.Step(2);
    }

    static Platform::Ui::RectTransform& RectOf(Platform::GameObject& object) {
        return *object.GetComponent<Platform::Ui::RectTransform>();
    }

    GameScene _scene{*_store};

private:
    static void ShowAll(Platform::GameObject& object) {
        if (object.GetComponent<Platform::Ui::RectTransform>() != nullptr) {
            object.SetActive(true);
        }
        for (const auto& child : object.Children()) {
            ShowAll(*child);
        }
    }
};

TEST_P(InterfaceReachSceneTest, EveryButtonIsAThumbsTarget) {
    GameScene& game = Started();
    ShowEverything(game);
    int buttons = 0;
    for (Platform::Ui::Button* button : game.Scene().FindObjectsOfType<Platform::Ui::Button>()) {
        auto& rect = RectOf(button->GameObject());
        const Platform::Ui::Canvas* canvas = rect.FindCanvas();
        if (canvas == nullptr || canvas->Space() != Platform::Ui::CanvasSpace::Screen) {
            continue;
        }
        ++buttons;
        const std::string name = button->GameObject().Path();
        const glm::vec2 units = rect.Rect().Size();
        EXPECT_GE(units.x, TargetUnits) << name;
        EXPECT_GE(units.y, TargetUnits) << name;
        // Laid out at the rendering's pixels, shown at the window's.
        const Platform::Screen& screen = game.Scene().Screen();
        const glm::vec2 points = rect.ScreenRect().Size() * (static_cast<float>(screen.Width()) /
                                                             static_cast<float>(screen.RenderWidth()));
        EXPECT_GE(points.x, TargetPoints) << name;
        EXPECT_GE(points.y, TargetPoints) << name;
    }
    // The three buttons at the foot, the settings' five, the offer's two, the card's, 25 Buy.
    EXPECT_GE(buttons, 30);
}

// The words of a button, in every language, keep clear of its edges (a label that runs edge to
// edge reads as cut off), whatever their own rect allows.
TEST_P(InterfaceReachSceneTest, EveryButtonsWordsKeepClearOfItsEdgesInEveryLanguage) {
    for (const char* language : {"en", "tr", "de", "fr", "es", "it", "nl", "pl"}) {
        SCOPED_TRACE(language);
        Translator::ResetForTests();
        GameScene game(*_store);
        game.Scene().Screen().SetSize(GetParam().Width, GetParam().Height);
        game.Scene().Device().SetSystemLanguage(language);
        game.Start();
        game.Step(2);
        ShowEverything(game);
        for (const auto& root : game.Scene().Roots()) {
            std::vector<Platform::Ui::Text*> texts;
            root->GetComponentsInChildren(texts, true);
            for (Platform::Ui::Text* text : texts) {
                Platform::Ui::Button* button = nullptr;
                for (Platform::GameObject* up = text->GameObject().Parent();
                     up != nullptr && button == nullptr; up = up->Parent()) {
                    button = up->GetComponent<Platform::Ui::Button>();
                }
                if (button == nullptr) {
                    continue;
                }
                // Lines end at spaces, hyphens and line feeds, never inside a word.
                const auto& lines = text->Layout().Lines();
                long inWord = 0;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                    const char32_t last = lines[i].GlyphCount == 0
                                              ? U'\n'
                                              : text->Layout()
                                                    .Glyphs()[lines[i].FirstGlyph + lines[i].GlyphCount - 1]
                                                    .Codepoint;
                    inWord += last != U' ' && last != U'-' ? 1 : 0;
                }
                EXPECT_LE(inWord, std::count(text->String().begin(), text->String().end(), '\n'))
                    << text->GameObject().Path() << " \"" << text->String() << "\" breaks inside a word";
                const Platform::Ui::Rect box = RectOf(button->GameObject()).Rect();
                const Platform::Ui::Rect own = RectOf(text->GameObject()).Rect();
                for (const auto& line : text->Layout().Lines()) {
                    if (line.GlyphCount == 0) {
                        continue;
                    }
                    const float left = own.Min.x + text->Layout().Glyphs()[line.FirstGlyph].Origin.x;
                    EXPECT_GE(left - box.Min.x, TextMarginUnits)
                        << text->GameObject().Path() << " \"" << text->String() << "\"";
                    EXPECT_GE(box.Max.x - (left + line.Width), TextMarginUnits)
                        << text->GameObject().Path() << " \"" << text->String() << "\"";
                }
            }
        }
    }
}

// While the store is open the read-out of the total stays in sight, above the store's dimming and
// clear of its face, and follows a purchase; a press on it stays with the store.
TEST_P(InterfaceReachSceneTest, TheGoldTotalStaysInViewWhileShopping) {
    GameScene& game = Started();
    SceneWidgets::Click(game, "StoreButton");
    Platform::GameObject& panel = SceneWidgets::Named(game, "StorePanel");
    ASSERT_TRUE(panel.ActiveInHierarchy());
    Platform::GameObject& readOut = SceneWidgets::Named(game, "GoldPanel");
    ASSERT_TRUE(readOut.ActiveInHierarchy());
    EXPECT_GT(RectOf(readOut).FindCanvas()->SortOrder(), RectOf(panel).FindCanvas()->SortOrder());
    const Platform::Ui::Rect gold = RectOf(readOut).ScreenRect();
    const Platform::Ui::Rect face = RectOf(SceneWidgets::Named(game, "StoreFace")).ScreenRect();
    EXPECT_LE(gold.Max.y, face.Min.y);
    const glm::vec2 onTheReadOut = (gold.Min + gold.Max) * 0.5f;
    EXPECT_EQ(Platform::Ui::Canvas::HitTest(game.Scene(), onTheReadOut),
              panel.GetComponent<Platform::Ui::PointerTarget>());

    const double before = Gold::TotalGold();
    Platform::GameObject& list = SceneWidgets::Named(game, "ContentParent");
    SceneWidgets::Click(game, *list.Children().front()->FindChild("BuyButton"));
    ASSERT_LT(Gold::TotalGold(), before);
    game.Step(17);
    EXPECT_EQ(SceneWidgets::Widget<Platform::Ui::Text>(game, "TotalGoldText").String(),
              Gold::GoldToStr(Gold::TotalGold()));
}

// A wide window does not stretch the store across it: its rows read as rows, the name near its
// Buy button, as they do on a phone.
TEST_P(InterfaceReachSceneTest, TheStoreIsNoWiderThanOnAPhone) {
    GameScene& game = Started();
    SceneWidgets::Click(game, "StoreButton");
    Platform::Ui::RectTransform& face = RectOf(SceneWidgets::Named(game, "StoreFace"));
    EXPECT_LE(face.Rect().Size().x, Platform::Ui::Canvas::ReferenceResolution.x - 80.0f);
    const float middle = (face.ScreenRect().Min.x + face.ScreenRect().Max.x) * 0.5f;
    EXPECT_NEAR(middle, static_cast<float>(game.Scene().Screen().RenderWidth()) * 0.5f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, InterfaceReachSceneTest,
                         ::testing::Values(Window{"Phone", 540, 960}, Window{"Desktop", 1280, 720},
                                           Window{"Tablet", 1536, 2048}),
                         ::testing::PrintToStringParamName());

} // namespace
