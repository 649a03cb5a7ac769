#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"
#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace ScriptingTests {
namespace {

using ::testing::ElementsAre;

// One pointer hook as an object heard it: which, on what frame, where.
struct Heard {
    std::string Hook;
    std::int64_t Frame;
    glm::ivec2 Where;

    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out) {
    *out << heard.Hook << " at frame " << heard.Frame << " (" << heard.Where.x << ", " << heard.Where.y
         << ")";
}

class PointerRecorder : public Platform::ComponentOf<PointerRecorder> {
public:
    std::vector<Heard> Hooks;

protected:
    void OnPointerDown(const Platform::PointerEvent& event) override { Note("down", event); }
    void OnPointerDrag(const Platform::PointerEvent& event) override { Note("drag", event); }
    void OnPointerUp(const Platform::PointerEvent& event) override { Note("up", event); }

private:
    void Note(const char* hook, const Platform::PointerEvent& event) {
        Hooks.push_back({hook, Scene().Time().FrameCount(), glm::ivec2(event.ScreenPosition)});
    }
};

// The platform's path from a script to the scene, on a 1080 x 1920 headless screen: a camera at
// the origin looking along +z, an orb (sphere collider, radius 2) 10 units ahead of it, filling the
// screen's middle, and a screen canvas with a Buy button (with its label) in the very middle, in
// front of the orb.
class ScriptedSceneTest : public ::testing::Test {
protected:
    void Build(ScriptedHost& run) {
        Platform::Scene& scene = run.Scene();
        Platform::GameObject& eye = scene.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Platform::Camera>().SetBackground({0, 0.5f, 1, 1});

        Platform::GameObject& orb = scene.CreateObject("Orb");
        orb.SetPosition({0, 0, 10});
        orb.AddComponent<Platform::SphereCollider>().SetRadius(2);
        recorder = &orb.AddComponent<PointerRecorder>();

        Platform::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Platform::Ui::Canvas>();
        Platform::GameObject& buy = scene.CreateObject("Buy", &canvas);
        auto& buyRect = buy.AddComponent<Platform::Ui::RectTransform>();
        buyRect.SetSize({300, 100});
        button = &buy.AddComponent<Platform::Ui::Button>();
        button->Clicked().AddListener([this] { ++clicks; });
        Platform::GameObject& label = scene.CreateObject("Label", &buy);
        auto& labelRect = label.AddComponent<Platform::Ui::RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSize({0, 0});
        label.AddComponent<Platform::Ui::Text>().SetString("Buy for 12");
    }

    nlohmann::ordered_json ReadDump(const std::string& name) const {
        std::ifstream stream(folder.Path() / name);
        return nlohmann::ordered_json::parse(stream);
    }

    const Platform::TempFolder folder;
    PointerRecorder* recorder = nullptr;
    Platform::Ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScriptedSceneTest, AClickReachesTheButtonInFrontOfTheOrbAndRunsItsListenersOnce) {
    ScriptedHost run("at 2 click Canvas/Buy\nat 6 dump " + (folder.Path() / "after.json").string() + "\n");
    Build(run);
    run.runner.Run(8);

    EXPECT_EQ(clicks, 1);
    // The button stood in front: the orb behind it heard nothing.
    EXPECT_TRUE(recorder->Hooks.empty());
    const auto objects = ReadDump("after.json")["objects"];
    EXPECT_EQ(objects["Canvas/Buy/Label"]["text"], "Buy for 12");
    EXPECT_EQ(objects["Canvas/Buy"]["interactable"], true);
    EXPECT_EQ(objects["Canvas/Buy"]["active"], true);
}

TEST_F(ScriptedSceneTest, AButtonMadeNotInteractableTakesTheClickAndIgnoresIt) {
    ScriptedHost run("at 2 click Canvas/Buy\nat 4 dump " + (folder.Path() / "after.json").string() + "\n");
    Build(run);
    button->SetInteractable(false);
    run.runner.Run(6);

    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(recorder->Hooks.empty());
    EXPECT_EQ(ReadDump("after.json")["objects"]["Canvas/Buy"]["interactable"], false);
}

// A press beside the button goes down the camera's ray to the orb, which then drags on every held
// frame, moving or not, and hears the release far off it.
TEST_F(ScriptedSceneTest, APressOnTheOrbDragsEveryHeldFrameAndReleasesWhereverThePointerIs) {
    ScriptedHost run("at 3 press 540 1260\nat 6 move 600 1300\nat 8 release 900 100\n");
    Build(run);
    run.runner.Run(10);

    ASSERT_FALSE(recorder->Hooks.empty());
    const std::int64_t down = recorder->Hooks.front().Frame;
    EXPECT_THAT(recorder->Hooks,
                ElementsAre(Heard{"down", down, {540, 1260}}, Heard{"drag", down + 1, {540, 1260}},
                            Heard{"drag", down + 2, {540, 1260}}, Heard{"drag", down + 3, {600, 1300}},
                            Heard{"drag", down + 4, {600, 1300}}, Heard{"up", down + 5, {900, 100}}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptedSceneTest, APressBesideTheOrbStartsNothingAndTheScreenShowsTheCamerasBackground) {
    ScriptedHost run("at 3 press 40 40\nat 4 move 540 1260\nat 6 release 540 1260\n");
    Build(run);
    run.runner.Run(8);

    EXPECT_TRUE(recorder->Hooks.empty());
    const Platform::RenderSurface& screen =
        static_cast<Platform::HeadlessBackend&>(run.host.Backend()).ScreenSurface();
    Platform::Texture2D capture(screen.Width(), screen.Height());
    capture.ReadPixels(screen, {0, 0, screen.Width(), screen.Height()});
    EXPECT_EQ(capture.Width(), 1080);
    EXPECT_EQ(capture.Height(), 1920);
    EXPECT_EQ(capture.GetPixel(540, 960), glm::u8vec4(0, 128, 255, 255));
}

} // namespace
} // namespace ScriptingTests
