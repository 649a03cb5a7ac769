/*
 * These tests show toasts through InfoMessages in a running game scene and check where they stand,
 * how they move and fade, how long they last, and what is logged for an unusable template. Each
 * test builds its own GameScene from the fixture's store, starts it and steps one frame before the
 * first message. From then on the state is read back from the children of the toast canvas, and
 * time passes only through Step, so the frame counts in the tests are ages of toasts.
 */
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Comps/ToastMotion.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Info.h"
#include "Source/Single/InfoMessages.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr double Frame = 1.0 / 30.0;

class ToastSceneTest : public GameSceneTest {
protected:
    // The earlier run is put in the store here because each test builds its scene from that store
    // afterwards.
    ToastSceneTest() { SetEarlierRun(Record(Board({{0, 3}}), 0, 0)); }

    static Platform::GameObject& ToastCanvas(GameScene& game) {
        return SceneWidgets::Named(game, "ToastCanvas");
    }

    // The toasts under the toast canvas now, by their text.
    static std::map<std::string, Platform::GameObject*> Toasts(GameScene& game) {
        // Keyed by text, so two toasts with the same text would count as one. The pointers do not
        // own the toasts and hold only until the next step that removes one.
        std::map<std::string, Platform::GameObject*> toasts;
        for (const auto& child : ToastCanvas(game).Children()) {
            if (child->GetComponent<Info>() != nullptr) {
                // Needs a text below every Info, which is why the test of the mute template counts
                // the canvas's children instead.
                toasts[child->GetComponentInChildren<Platform::Ui::Text>()->String()] = child.get();
            }
        }
        return toasts;
    }

    // Searches everything captured so far, not just the last step, so each check needs wording
    // that no earlier warning contains.
    bool Warned(std::string_view part) const {
        return std::ranges::any_of(_log.Entries(), [part](const Platform::LogEntry& entry) {
            return entry.Level == Platform::LogLevel::Warning && entry.Text.find(part) != std::string::npos;
        });
    }

    static Platform::Ui::Rect RectOf(Platform::GameObject& toast) {
        return toast.GetComponent<Platform::Ui::RectTransform>()->Rect();
    }
};

TEST_F(ToastSceneTest, ThreeToastsWithinASecondShowTogetherAndEachGoesTwoSecondsAfterItsCreation) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    // The three texts must differ, since they are the keys of every map below.
    const std::vector<std::string> texts = {Translator::Translate("reward_added"),
                                            Translator::Translate("ad_failed"),
                                            Translator::Translate("ad_skipped")};
    std::map<std::string, double> madeAt;
    for (const std::string& text : texts) {
        madeAt[text] = game.Scene().Time().GameTime();
        InfoMessages::Instance().ShowMessage(text);
        // 12 frames are 0.4 s, so the toasts are made at 0, 0.4 and 0.8 s and the loop ends at 1.2
        // s, before the first one's two seconds are up.
        game.Step(12);
    }
    // 0.8 s after the first: all three, under the canvas, their texts set.
    const auto together = Toasts(game);
    ASSERT_EQ(together.size(), 3u);
    for (const std::string& text : texts) {
        ASSERT_TRUE(together.contains(text)) << text;
        EXPECT_EQ(together.at(text)->Name(), "Info(Clone)");
    }
    // Each one is read on its own: one row under the other, oldest on top, none over another.
    const Platform::Ui::Rect first = RectOf(*together.at(texts[0]));
    const Platform::Ui::Rect second = RectOf(*together.at(texts[1]));
    const Platform::Ui::Rect third = RectOf(*together.at(texts[2]));
    // Y grows downwards here, so the upper toast's Max.y must not pass the lower one's Min.y.
    EXPECT_LE(first.Max.y, second.Min.y);
    EXPECT_LE(second.Max.y, third.Min.y);
    // The first stands where a toast stands: centred around y 470, at most 900 wide.
    EXPECT_NEAR((first.Min.y + first.Max.y) / 2, 470.0f, 40.0f);
    EXPECT_NEAR((first.Min.x + first.Max.x) / 2, 540.0f, 0.5f);
    EXPECT_LE(first.Max.x - first.Min.x, 900.0f);
    // Clear of the settings button at the left (x 40..180).
    EXPECT_GT(first.Min.x, 180.0f);

    // Each goes two seconds after its own creation (its first frame and the frame its wait ends).
    std::map<std::string, double> goneAt;
    // The youngest toast has about 1.6 s left, some 48 frames; the limit of 90 only stops the loop
    // if a toast never goes.
    for (int frame = 0; frame < 90 && goneAt.size() < texts.size(); ++frame) {
        const auto shown = Toasts(game);
        for (const std::string& text : texts) {
            // Only the first frame without the toast is noted, and the look comes before the step
            // so that the time belongs to the state seen.
            if (!shown.contains(text) && !goneAt.contains(text)) {
                goneAt[text] = game.Scene().Time().GameTime();
            }
        }
        game.Step(1);
    }
    // Must stop the test on a mismatch, as goneAt[text] below would quietly insert 0 for a missing
    // toast.
    ASSERT_EQ(goneAt.size(), texts.size());
    for (const std::string& text : texts) {
        EXPECT_GE(goneAt[text] - madeAt[text], 2.0 - 1e-6) << text;
        // Two frames are about 0.067 s, so a life from 2.0 to 2.067 s passes; 1e-6 absorbs
        // rounding in the sums.
        EXPECT_LE(goneAt[text] - madeAt[text], 2.0 + 2 * Frame + 1e-6) << text;
    }
}

TEST_F(ToastSceneTest, AToastRisesFadesInAndOutAndTheYoungerOnesMoveUpAsTheOlderGo) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    InfoMessages::Instance().ShowMessage("first");
    game.Step(1);
    Platform::GameObject* first = Toasts(game).at("first");
    // This reference and the two pointers below point into the first toast, so they may be used
    // only until the step that removes it.
    ToastMotion& motion = *first->GetComponent<ToastMotion>();
    auto* panel = first->GetComponent<Platform::Ui::Image>();
    auto* text = first->GetComponentInChildren<Platform::Ui::Text>();
    const float startY = RectOf(*first).Min.y;
    EXPECT_LT(panel->Colour().w, 1.0f) << "it fades in";
    // 15 frames after its creation, at 0.5 s, the toast is fully opaque and not yet fading out.
    game.Step(14);
    EXPECT_FLOAT_EQ(panel->Colour().w, 1.0f);
    EXPECT_FLOAT_EQ(text->Colour().w, 1.0f);
    EXPECT_LT(RectOf(*first).Min.y, startY) << "it rises";

    InfoMessages::Instance().ShowMessage("second");
    game.Step(1);
    Platform::GameObject* second = Toasts(game).at("second");
    EXPECT_EQ(second->GetComponent<ToastMotion>()->Row(), 1);
    game.Step(34);
    // 1.65 s into the first: fading out, its text with it.
    EXPECT_LT(panel->Colour().w, 0.9f);
    EXPECT_NEAR(text->Colour().w, panel->Colour().w, 1e-5);
    EXPECT_GT(motion.Opacity(), 0.0f);
    // 1 + 14 + 1 + 34 + 12 makes 62 frames, the two seconds plus the two frames of tolerance.
    game.Step(12);
    ASSERT_FALSE(Toasts(game).contains("first"));
    // Row changes as soon as the older toast is gone, while the rect is still on its way there, so
    // the position taken next is the start of the glide.
    EXPECT_EQ(second->GetComponent<ToastMotion>()->Row(), 0);
    const float secondInItsRow = RectOf(*second).Min.y;
    game.Step(6);
    EXPECT_LT(RectOf(*second).Min.y, secondInItsRow - 150.0f) << "it glides into the first row";
}

TEST_F(ToastSceneTest, ATemplateWithoutInfoOrTextIsLoggedAndShowsNothingForEver) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    InfoMessages& messages = InfoMessages::Instance();

    // No Info at its root: nothing is left on the screen.
    auto bare = std::make_unique<Platform::GameObject>("Bare");
    bare->AddComponent<Platform::Ui::RectTransform>();
    // The template takes over the object, so bare is empty from here on; the next ShowMessage uses
    // the new template.
    messages.MessagePrefab = std::make_shared<Platform::Template>("Prefabs/Bare", std::move(bare));
    messages.ShowMessage("lost");
    game.Step(1);
    EXPECT_TRUE(Warned("The toast template has no Info at its root"));
    EXPECT_EQ(ToastCanvas(game).ChildCount(), 0u);

    // An Info without a text: said so, and it still goes after its two seconds.
    auto mute = std::make_unique<Platform::GameObject>("Mute");
    mute->AddComponent<Platform::Ui::RectTransform>();
    mute->AddComponent<Info>();
    messages.MessagePrefab = std::make_shared<Platform::Template>("Prefabs/Mute", std::move(mute));
    messages.ShowMessage("unseen");
    game.Step(1);
    EXPECT_TRUE(Warned("has no text to show: unseen"));
    // The failed toast before left the canvas empty, so this one child is the mute toast.
    EXPECT_EQ(ToastCanvas(game).ChildCount(), 1u);
    // With the step above this makes 62 frames, just past two seconds.
    game.Step(61);
    EXPECT_EQ(ToastCanvas(game).ChildCount(), 0u);
}

} // namespace
