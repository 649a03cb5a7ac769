#include "Platform/Render/RenderTexture.h"
#include "Tests/Platform/Render/GlStage.h"

#include <gtest/gtest.h>

namespace GroveTests {
namespace {

// A capture as the game makes one: a large target made in the middle of a frame, the camera drawn
// into it at once over a transparent background, and read back.
TEST(GlCameraRender, DrawsACameraIntoANewTargetAtOnceOverATransparentBackground) {
    GlStage stage({64, 48});
    Platform::Camera& camera = stage.MakeCamera({0.0f, 0.0f, 0.0f, 0.0f});
    stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    camera.SetTarget(std::make_shared<Platform::RenderTexture>(256, 192, 32));

    stage.renderer->RenderCamera(camera);

    const Platform::Texture2D picture = Capture(camera.Target()->Surface());
    EXPECT_EQ(picture.GetPixel(128, 96), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(picture.GetPixel(2, 2), glm::u8vec4(0, 0, 0, 0));
}

TEST(GlCameraRender, ACameraWithoutATargetDrawsTheScenePictureAtItsPixelSize) {
    GlStage stage({64, 48});
    Platform::Camera& camera = stage.MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
    stage.Scene().Screen().SetResolution(32, 24, false);

    stage.renderer->RenderCamera(camera);

    const Platform::RenderSurface& picture = stage.renderer->ScreenSurface();
    ASSERT_EQ(picture.Width(), 32);
    ASSERT_EQ(picture.Height(), 24);
    EXPECT_EQ(Capture(picture).GetPixel(5, 5), glm::u8vec4(0, 255, 0, 255));
}

} // namespace
} // namespace GroveTests
