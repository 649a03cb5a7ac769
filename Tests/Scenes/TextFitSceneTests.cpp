#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Single/Discover.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every label of the interface, in every language of the table, laid out with the real font in
// its own rect: nothing may stick out of it. The longest language decides a label's size.
class TextFitSceneTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    TextFitSceneTest() { Translator::ResetForTests(); }
    ~TextFitSceneTest() override { Translator::ResetForTests(); }

    // Builds the scene in the test's language, shows every panel and widget and lets them start.
    GameScene& StartedScene() {
        _scene.Scene().Device().SetSystemLanguage(GetParam());
        _scene.Start();
        _scene.Step(2);
        for (const auto& root : _scene.Scene().Roots()) {
            ShowAll(*root);
        }
        _scene.Step(2);
        return _scene;
    }

    // The labels of screen canvases whose text does not fit their rect, with the sizes.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> found;
        for (Platform::Ui::Text* text : _scene.Scene().FindObjectsOfType<Platform::Ui::Text>()) {
            auto* rect = text->GameObject().GetComponent<Platform::Ui::RectTransform>();
            const Platform::Ui::Canvas* canvas = rect != nullptr ? rect->FindCanvas() : nullptr;
            if (canvas == nullptr || canvas->Space() != Platform::Ui::CanvasSpace::Screen) {
                continue;
            }
            const glm::vec2 box = rect->Rect().Size();
            const glm::vec2 needed = text->PreferredSize();
            // Half a unit of rounding in the layout's sums.
            if (needed.x > box.x + 0.5f || needed.y > box.y + 0.5f) {
                found.push_back(text->GameObject().Name() + " \"" + text->String() + "\" needs " +
                                std::to_string(needed.x) + " x " + std::to_string(needed.y) + " in " +
                                std::to_string(box.x) + " x " + std::to_string(box.y));
            }
        }
        return found;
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

TEST_P(TextFitSceneTest, EveryLabelOfTheInterfaceFitsItsRect) {
    StartedScene();
    EXPECT_EQ(Overflowing(), std::vector<std::string>{});
}

TEST_P(TextFitSceneTest, EveryTreeNameFitsTheCard) {
    GameScene& scene = StartedScene();
    for (int level = 0; level <= 25; ++level) {
        SCOPED_TRACE(level);
        scene.TheDiscover().InitDiscoverPanel(level);
        EXPECT_EQ(Overflowing(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitSceneTest,
                         ::testing::Values("en", "tr", "de", "fr", "es", "it", "nl", "pl"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
