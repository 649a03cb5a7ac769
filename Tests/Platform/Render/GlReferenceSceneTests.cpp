#include "Tests/Platform/Render/GlStage.h"
#include "Tests/Support/PictureComparison.h"
#include "Tests/Support/ReferenceScene.h"

#include <gtest/gtest.h>

namespace GroveTests {
namespace {

// Everything the renderer draws in one picture: lit, unlit and transparent meshes with their
// shadows, particles in the middle of their burst, and the interface over it at the window's
// resolution.
TEST(GlReferenceScene, TheWholeSceneLooksAsItsPicture) {
    GlStage stage(ReferenceScene::WindowSize, 4);
    ReferenceScene::BuildWhole(stage.Scene());
    stage.player.Step(12);
    stage.Draw();
    EXPECT_TRUE(MatchesReference(stage.Window(), "ReferenceSceneWhole"));
}

// The same scene rendered at a phone's lowered resolution: the 3D picture is scaled up to the
// window, the interface is still drawn at the window's own pixels.
TEST(GlReferenceScene, AtALowerRenderingResolutionTheInterfaceStaysAtTheWindowsPixels) {
    GlStage stage(ReferenceScene::WindowSize, 4);
    ReferenceScene::BuildWhole(stage.Scene());
    stage.Scene().Screen().SetResolution(405, 720, false);
    stage.player.Step(12);
    stage.Draw();
    EXPECT_EQ(stage.renderer->ScreenSurface().Width(), 405);
    EXPECT_TRUE(MatchesReference(stage.Window(), "ReferenceSceneWholeAt405x720"));
}

} // namespace
} // namespace GroveTests
