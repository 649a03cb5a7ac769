/*
 * Draws small scenes through a `GlStage` and compares the pixels read back, or the frame's counts,
 * with what the scene must give. A test adds cameras, meshes and lights to the stage, calls
 * `Draw`, and then reads a surface with `Capture` or the whole window with `Window`; a change to
 * the scene shows only after another `Draw`. `Near` and `RowsAre` return assertion results, so a
 * failure tells the colours and, for rows, the pixel. Some fixtures make their camera and first
 * mesh in member initialisers, which run before the test's body and so settle which object is made
 * first. Cameras look along +z with +y up until they are turned.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/RenderTexture.h"
#include "Tests/Platform/Render/GlStage.h"
#include "Tests/Platform/Render/MeshInPlace.h"
#include "Tests/Support/GlErrorLog.h"
#include "Tests/Support/PictureComparison.h"
#include "Tests/Support/ReferenceScene.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtx/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace GroveTests {
namespace {

using Bytes = glm::u8vec4;
using Platform::ClearMode;
using Platform::RenderTexture;

const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 Blue{0.0f, 0.0f, 1.0f, 1.0f};
// The single value fills all four channels, alpha included.
const glm::vec4 White{1.0f};

::testing::AssertionResult Near(const Bytes& actual, const Bytes& expected, int tolerance = 2) {
    // Alpha is compared like the colour channels, and the first channel out of tolerance ends the
    // check. The casts to int in the message make the bytes print as numbers rather than as
    // characters.
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual.x) << ", " << int(actual.y) << ", " << int(actual.z) << ", "
                   << int(actual.w) << ") is not (" << int(expected.x) << ", " << int(expected.y) << ", "
                   << int(expected.z) << ", " << int(expected.w) << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Every pixel of `rows` (from the top) of the picture is `colour`.
::testing::AssertionResult RowsAre(const Platform::Texture2D& picture, int first, int last,
                                   const Bytes& colour) {
    // Both `first` and `last` are included. The first pixel that differs ends the search, and its
    // position is added to the message from `Near`; a range with `first` above `last` would pass
    // without looking at a pixel.
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (auto near = Near(picture.GetPixel(x, y), colour); !near) {
                return near << " at " << x << ", " << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// For even sizes the halves round to the pixel right of and below the true middle: (32, 32) in a
// 64 x 64 picture.
Bytes Centre(const Platform::Texture2D& picture) {
    return picture.GetPixel(picture.Width() / 2, picture.Height() / 2);
}

TEST(GlRendererPicture, TheReferenceSceneLooksAsItsPicture) {
    GlStage stage(ReferenceScene::WindowSize, 4);
    ReferenceScene::Build(stage.Scene());
    stage.Draw();
    EXPECT_TRUE(MatchesReference(stage.Window(), "RenderReferenceScene"));
}

TEST(GlRendererPicture, ItsStatsCountEveryMeshAndShadowDrawnWithTheirTriangles) {
    GlStage stage(ReferenceScene::WindowSize);
    ReferenceScene::Build(stage.Scene());
    std::int64_t triangles = 0;
    int meshes = 0;
    int shadows = 0;
    // The expected numbers come from the scene itself, so they follow changes to the reference
    // scene, as long as each renderer found here is really drawn. A shadow is one more draw call
    // of two triangles, and only a radius above zero brings one.
    for (const Platform::MeshRenderer* renderer : stage.Scene().FindObjectsOfType<Platform::MeshRenderer>()) {
        triangles += static_cast<std::int64_t>(renderer->Mesh->TriangleCount());
        ++meshes;
        shadows += renderer->ShadowRadius > 0.0f ? 1 : 0;
    }
    stage.Draw();
    // The second frame shows that the counts belong to one frame: if they added up from frame to
    // frame, they would now be twice the expected ones.
    stage.Draw();
    EXPECT_EQ(stage.renderer->LastFrameStats().DrawCalls, meshes + shadows);
    EXPECT_EQ(stage.renderer->LastFrameStats().Triangles, triangles + 2 * shadows);
}

// Multisampling as far as the context has it, none for 0 or 1; either way the scene and render
// textures are drawn. llvmpipe lists 4 samples alone for RGBA8 and 24-bit depth, so every count
// asked for takes those 4, as GL itself would have rounded 2 up to them.
struct SamplesCase {
    // The count passed to the stage as its third argument.
    int Asked;
    // The count the renderer must report afterwards, where 0 means no multisampling.
    int Taken;
};

// `PrintToStringParamName` builds the test names from this text, so it must hold only letters,
// digits and underscores and differ from case to case.
void PrintTo(const SamplesCase& c, std::ostream* out) {
    *out << "Asked" << c.Asked;
}

class GlRendererSamplesTest : public ::testing::TestWithParam<SamplesCase> {};

TEST_P(GlRendererSamplesTest, TakesWhatTheContextHasAndDrawsWithIt) {
    // Made before the stage, so that errors logged while the renderer is being set up are caught
    // as well.
    const Platform::LogCapture log;
    GlStage stage({64, 64}, 0, GetParam().Asked);
    EXPECT_EQ(stage.renderer->Samples(), GetParam().Taken);
    auto texture = std::make_shared<RenderTexture>(16, 16, 24);
    stage.MakeCamera(Blue);
    // The second camera draws the same box into the texture, so that one frame covers both the
    // screen's surface and a render texture's at this sample count.
    stage.MakeCamera(Blue).SetTarget(texture);
    stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, Red);
    stage.Draw();
    EXPECT_TRUE(Near(Centre(Capture(stage.renderer->ScreenSurface())), {255, 0, 0, 255}));
    // The box covers the middle only, so a pixel near the corner must still have the background's
    // blue.
    EXPECT_TRUE(Near(Capture(stage.renderer->ScreenSurface()).GetPixel(1, 1), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Centre(Capture(texture->Surface())), {255, 0, 0, 255}));
    EXPECT_TRUE(NoGlErrorLogged(log));
}

INSTANTIATE_TEST_SUITE_P(EachCount, GlRendererSamplesTest,
                         ::testing::Values(SamplesCase{0, 0}, SamplesCase{1, 0}, SamplesCase{2, 4},
                                           SamplesCase{4, 4}, SamplesCase{64, 4}),
                         ::testing::PrintToStringParamName());

// A camera into a 32 x 32 render texture sees a red wall above its horizon and its blue background
// below it: the read-back must have the red rows first.
class GlRenderTargetTest : public ::testing::Test {
protected:
    // The wall is 10 high and centred at y = 5, so its lower edge lies at y = 0, level with the
    // camera. That puts the border between red and blue at the middle of the 32 rows; the tests
    // check rows 0 to 14 and 17 to 31 and leave out the two rows at the border, where the colours
    // may mix.
    void SetUp() override {
        camera.SetTarget(texture);
        stage.MakeFlatBox({0.0f, 5.0f, 5.0f}, {20.0f, 10.0f, 1.0f}, Red);
    }

    // The stage must stay declared before the camera, whose initialiser calls it.
    GlStage stage;
    std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(32, 32, 24);
    Platform::Camera& camera = stage.MakeCamera(Blue);
};

TEST_F(GlRenderTargetTest, ReadsBackItsRowsFromTheTop) {
    stage.Draw();
    const Platform::Texture2D picture = Capture(texture->Surface());
    EXPECT_TRUE(RowsAre(picture, 0, 14, {255, 0, 0, 255}));
    EXPECT_TRUE(RowsAre(picture, 17, 31, {0, 0, 255, 255}));
}

TEST_F(GlRenderTargetTest, ReadsARectangleFromWhereItLiesCountedFromTheTop) {
    stage.Draw();
    Platform::Texture2D part(8, 4);
    // The rectangle is x, y, width and height. Rows 2 to 5 from the top lie in the red part;
    // counted from the bottom they would be blue. The second read takes rows 25 to 28, which are
    // blue for the same reason.
    part.ReadPixels(texture->Surface(), {3, 2, 8, 4});
    EXPECT_TRUE(RowsAre(part, 0, 3, {255, 0, 0, 255}));
    part.ReadPixels(texture->Surface(), {20, 25, 8, 4});
    EXPECT_TRUE(RowsAre(part, 0, 3, {0, 0, 255, 255}));
    // 28 + 8 = 36 goes past the width of 32, and such a rectangle must be refused rather than cut
    // off.
    EXPECT_THROW(part.ReadPixels(texture->Surface(), {28, 0, 8, 4}), std::out_of_range);
}

TEST_F(GlRenderTargetTest, ACameraThatClearsNothingKeepsTheLastFramesPicture) {
    stage.Draw();
    camera.SetClearMode(ClearMode::Nothing);
    // White is in neither half of the first picture, so a clear that still took place would show.
    // With the wall switched off as well, the red rows can come only from the frame before.
    camera.SetBackground(White);
    stage.Scene().Find("Mesh")->SetActive(false);
    stage.Draw();
    const Platform::Texture2D picture = Capture(texture->Surface());
    EXPECT_TRUE(RowsAre(picture, 0, 14, {255, 0, 0, 255}));
    EXPECT_TRUE(RowsAre(picture, 17, 31, {0, 0, 255, 255}));
}

TEST_F(GlRenderTargetTest, ItsSurfaceClearsOnTheGpuAndTheNextFrameDrawsAgain) {
    stage.Draw();
    // Alpha 0.5 is 127.5 of 255 and is expected as 128. The draw that follows must bring the wall
    // back over the green, which shows that a clear from outside leaves the target usable for the
    // camera.
    texture->Surface().Clear({0.0f, 1.0f, 0.0f, 0.5f});
    EXPECT_TRUE(RowsAre(Capture(texture->Surface()), 0, 31, {0, 255, 0, 128}));
    stage.Draw();
    EXPECT_TRUE(RowsAre(Capture(texture->Surface()), 0, 14, {255, 0, 0, 255}));
}

TEST_F(GlRenderTargetTest, OutlivingTheRendererItKeepsASurfaceInMemory) {
    stage.Draw();
    // The test's own `shared_ptr` keeps the texture alive past the renderer. From here its surface
    // must be one in memory that can still be cleared and read without the renderer; the cast
    // gives null for any other kind of surface.
    stage.renderer.reset();
    EXPECT_NE(dynamic_cast<Platform::CpuRenderSurface*>(&texture->Surface()), nullptr);
    texture->Surface().Clear(Green);
    EXPECT_TRUE(RowsAre(Capture(texture->Surface()), 0, 31, {0, 255, 0, 255}));
}

// A near red box made first and a far blue wall behind it: with a depth buffer the red one is in
// front; without one, what is drawn last covers the rest.
struct DepthCase {
    int DepthBits;
    // The colour expected in the middle: green when the wall drawn last covers the box, red when
    // the depth test keeps the nearer box.
    Bytes Centre;
};

// Gives the test names, such as Depth16, through `PrintToStringParamName`.
void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << "Depth" << c.DepthBits;
}

class GlRenderTargetDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(GlRenderTargetDepthTest, DrawsWithTheDepthBufferItAsksFor) {
    const Platform::LogCapture log;
    GlStage stage;
    auto texture = std::make_shared<RenderTexture>(32, 32, GetParam().DepthBits);
    stage.MakeCamera().SetTarget(texture);
    stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, Red);
    // Made after the red box and twice as far away, so the order of making and the order in depth
    // ask for different results. With 0 depth bits the middle turns green, with 16, 24 or 32 it
    // stays red.
    stage.MakeFlatBox({0.0f, 0.0f, 10.0f}, {20.0f, 20.0f, 1.0f}, Green);
    stage.Draw();
    EXPECT_TRUE(Near(Centre(Capture(texture->Surface())), GetParam().Centre));
    EXPECT_TRUE(NoGlErrorLogged(log));
}

INSTANTIATE_TEST_SUITE_P(EachDepth, GlRenderTargetDepthTest,
                         ::testing::Values(DepthCase{0, {0, 255, 0, 255}}, DepthCase{16, {255, 0, 0, 255}},
                                           DepthCase{24, {255, 0, 0, 255}}, DepthCase{32, {255, 0, 0, 255}}),
                         ::testing::PrintToStringParamName());

// The first camera sees no mesh and leaves plain blue. The second has a white background that must
// not appear: the corner stays blue, and only the red box is added in the middle.
TEST(GlRendererScreen, ACameraThatClearsNothingDrawsOverThePictureOfTheOneBefore) {
    GlStage stage;
    stage.MakeCamera(Blue);
    Platform::Camera& overlay = stage.MakeCamera(White);
    overlay.SetClearMode(ClearMode::Nothing);
    // The overlay looks back along -z, where the only mesh is.
    overlay.GameObject().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    stage.MakeFlatBox({0.0f, 0.0f, -5.0f}, {1.0f, 1.0f, 1.0f}, Red);
    stage.Draw();
    const Platform::Texture2D picture = Capture(stage.renderer->ScreenSurface());
    EXPECT_TRUE(Near(Centre(picture), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(picture.GetPixel(1, 1), {0, 0, 255, 255}));
}

TEST(GlRendererScreen, ItsSurfaceClearsAndReadsOnTheGpu) {
    GlStage stage;
    stage.Draw();
    // The stage has no camera, so the colour read back is the clear's alone. 0.5 gives 127.5,
    // which is expected as 128 within the tolerance of 2.
    stage.renderer->ScreenSurface().Clear({1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_TRUE(RowsAre(Capture(stage.renderer->ScreenSurface()), 0, 63, {255, 128, 0, 255}));
}

// A red square in the top-right quarter of the view over a blue background, at a rendering
// resolution of half the window's: the scene picture has that resolution, and the window shows it
// scaled up. A single-sampled window takes a blit, a multisampled one a drawn triangle.
class GlRendererResolutionTest : public ::testing::TestWithParam<int> {};

TEST_P(GlRendererResolutionTest, TheScenePictureHasTheRenderingResolutionAndFillsTheWindow) {
    // The parameter is the window's own sample count, apart from the one the renderer uses for the
    // scene.
    GlStage stage(ReferenceScene::WindowSize, GetParam());
    stage.MakeCamera(Blue);
    // Centred at (5, 5) and 10 wide and high, the box spans 0 to 10 on both axes, so two of its
    // edges run through the middle of the view and the others lie outside it.
    stage.MakeFlatBox({5.0f, 5.0f, 5.0f}, {10.0f, 10.0f, 1.0f}, Red);
    stage.Draw();
    EXPECT_EQ(stage.renderer->ScreenSurface().Width(), 540);

    // The first frame was drawn at the full width of 540, so this change also makes the renderer
    // replace a scene picture it already has.
    stage.player.Screen().SetResolution(270, 480, false);
    stage.Draw();
    const Platform::Texture2D scene = Capture(stage.renderer->ScreenSurface());
    // These stop the test on a wrong size, because the pixel positions below hold only for 270 x
    // 480.
    ASSERT_EQ(scene.Width(), 270);
    ASSERT_EQ(scene.Height(), 480);
    // The middle of this picture is (135, 240): (200, 100) is right of it and above, inside the
    // square, while the next two points lie to the left and below.
    EXPECT_TRUE(Near(scene.GetPixel(200, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(scene.GetPixel(60, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(scene.GetPixel(200, 380), {0, 0, 255, 255}));

    const Platform::Texture2D window = stage.Window();
    long differing = 0;
    for (int y = 0; y < window.Height(); ++y) {
        for (int x = 0; x < window.Width(); ++x) {
            // Halving the window's position finds the scene pixel that it shows: (401, 201) comes
            // from (200, 100). The limit below is 6000 of 518400 pixels, a little over one in a
            // hundred, so a shifted or flipped picture fails.
            differing += Near(window.GetPixel(x, y), scene.GetPixel(x / 2, y / 2), 8) ? 0 : 1;
        }
    }
    // Only along the square's edges does filtering blend the two colours.
    EXPECT_LT(differing, 4 * (540 + 960));
    // The same three points as in the scene picture, with both coordinates doubled.
    EXPECT_TRUE(Near(window.GetPixel(400, 200), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(window.GetPixel(120, 200), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(window.GetPixel(400, 760), {0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(EachWindow, GlRendererResolutionTest, ::testing::Values(0, 4),
                         [](const auto& info) { return "WindowSamples" + std::to_string(info.param); });

// A transparent red box made before anything else, in front of a far opaque blue wall; a second
// transparent green box, made after the red one, between them.
class GlRendererTransparencyTest : public ::testing::Test {
protected:
    // The initialisers run in this order, so the red box exists before any mesh that a test's body
    // adds. The tests rely on this to tell sorting by depth from drawing in the order of making.
    GlStage stage;
    Platform::Camera& camera = stage.MakeCamera(White);
    Platform::MeshRenderer& nearRed =
        stage.MakeFlatBox({0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.2f}, {1.0f, 0.0f, 0.0f, 0.5f}, true);
};

// Half red over blue gives (128, 0, 128). Drawn in the order of making, red would blend with the
// white background first and the opaque wall would then replace or miss it.
TEST_F(GlRendererTransparencyTest, ATransparentMeshBlendsOverTheOpaqueOneBehindItWhateverTheirOrder) {
    stage.MakeFlatBox({0.0f, 0.0f, 10.0f}, {20.0f, 20.0f, 1.0f}, Blue);
    stage.Draw();
    EXPECT_TRUE(Near(Centre(Capture(stage.renderer->ScreenSurface())), {128, 0, 128, 255}));
}

TEST_F(GlRendererTransparencyTest, TransparentMeshesBlendFromTheFarthestToTheNearest) {
    // Blue is (0, 0, 255); half green over it gives (0, 128, 128), and half red over that gives
    // (128, 64, 64).
    stage.MakeFlatBox({0.0f, 0.0f, 7.0f}, {2.0f, 2.0f, 0.2f}, {0.0f, 1.0f, 0.0f, 0.5f}, true);
    stage.MakeFlatBox({0.0f, 0.0f, 10.0f}, {20.0f, 20.0f, 1.0f}, Blue);
    stage.Draw();
    // Green over blue, then red over both; the other order would give (64, 128, 64).
    EXPECT_TRUE(Near(Centre(Capture(stage.renderer->ScreenSurface())), {128, 64, 64, 255}));

    // Moved behind the green one, the red box is drawn first.
    nearRed.GameObject().SetPosition({0.0f, 0.0f, 8.5f});
    // At z = 8.5 the red box is behind the green one at 7 and still before the wall, whose near
    // face is at 9.5. Red over blue is (128, 0, 128), and green over that is (64, 128, 64), so the
    // order must follow the positions of the current frame.
    stage.Draw();
    EXPECT_TRUE(Near(Centre(Capture(stage.renderer->ScreenSurface())), {64, 128, 64, 255}));
}

// Lit by a white sun from behind the camera with no ambient light: a face towards the camera is
// white, one facing away (seen only if the wrong faces were culled) is black.
struct FacingCase {
    std::string Name;
    // The test puts this shape at z = 5 and applies the scale and rotation below to its object.
    std::shared_ptr<Platform::Mesh> Shape;
    glm::vec3 Scale;
    glm::quat Rotation;
    Bytes Centre;
};

void PrintTo(const FacingCase& row, std::ostream* out) {
    *out << row.Name;
}

class GlRendererFacingTest : public ::testing::TestWithParam<FacingCase> {};

// The three outcomes have different colours: white for a lit front face, black for a back face
// drawn by mistake, and the blue background where nothing is drawn.
TEST_P(GlRendererFacingTest, OnlyFrontFacesAreDrawn) {
    GlStage stage;
    stage.MakeCamera(Blue);
    auto& light = stage.Scene().CreateObject("Sun").AddComponent<Platform::Light>();
    light.Colour = White;
    // Both ambient colours must be zero, or a face turned away from the light would not come out
    // black.
    light.SkyColour = light.GroundColour = glm::vec4(0.0f);
    Platform::MeshRenderer& mesh =
        stage.MakeMesh(GetParam().Shape, {0.0f, 0.0f, 5.0f}, std::make_shared<Platform::Material>(White));
    mesh.GameObject().SetLocalScale(GetParam().Scale);
    mesh.GameObject().SetRotation(GetParam().Rotation);
    stage.Draw();
    EXPECT_TRUE(Near(Centre(Capture(stage.renderer->ScreenSurface())), GetParam().Centre, 4));
}

// A positive angle turns +y towards +z and +z towards -y. So 90 degrees makes a camera look
// straight down, and turns a plane's upper side away from a camera that looks along +z, while -90
// turns it towards that camera.
glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

// A scale of -1 on x reverses the winding of the box's triangles, so the mirrored box comes out
// white only if the renderer allows for that when culling. The plane turned away must vanish and
// leave the background's blue.
INSTANTIATE_TEST_SUITE_P(EachShape, GlRendererFacingTest,
                         ::testing::Values(FacingCase{"Box",
                                                      Platform::Mesh::Box(glm::vec3(2.0f)),
                                                      glm::vec3(1.0f),
                                                      AboutX(0),
                                                      {255, 255, 255, 255}},
                                           FacingCase{"MirroredBox",
                                                      Platform::Mesh::Box(glm::vec3(2.0f)),
                                                      {-1.0f, 1.0f, 1.0f},
                                                      AboutX(0),
                                                      {255, 255, 255, 255}},
                                           FacingCase{"PlaneTowardsTheCamera",
                                                      Platform::Mesh::Plane(2.0f, 2.0f),
                                                      glm::vec3(1.0f),
                                                      AboutX(-90),
                                                      {255, 255, 255, 255}},
                                           FacingCase{"PlaneTurnedAway",
                                                      Platform::Mesh::Plane(2.0f, 2.0f),
                                                      glm::vec3(1.0f),
                                                      AboutX(90),
                                                      {0, 0, 255, 255}}),
                         [](const auto& info) { return info.param.Name; });

TEST(GlRendererMeshes, ANewMeshAtAGoneMeshsAddressIsDrawnAsItself) {
    // Declared before the stage, so it is destroyed after the stage and the renderer that holds
    // its mesh.
    MeshInPlace place;
    GlStage stage;
    stage.MakeCamera(Blue);
    Platform::MeshRenderer& renderer =
        stage.MakeMesh(place.Make(*Platform::Mesh::Box(glm::vec3(20.0f), Red)), {0.0f, 0.0f, 15.0f},
                       std::make_shared<Platform::Material>(White, false));
    stage.Draw();
    const Platform::Texture2D before = Capture(stage.renderer->ScreenSurface());
    // The first box's near face is at z = 5 and reaches 10 to each side, enough to cover the
    // corner. Without red here, the check for blue at the end would prove nothing.
    ASSERT_TRUE(Near(before.GetPixel(2, 2), {255, 0, 0, 255}));

    // Kept only to compare addresses; it is not dereferenced once the mesh is gone.
    const Platform::Mesh* gone = renderer.Mesh.get();
    // The old mesh has to be let go first. Assigning directly would run `Make` while the renderer
    // still held it, and the new mesh could not take over its address.
    renderer.Mesh.reset();
    renderer.Mesh = place.Make(*Platform::Mesh::Box(glm::vec3(1.0f), Green));
    ASSERT_EQ(renderer.Mesh.get(), gone);
    stage.Draw();
    const Platform::Texture2D after = Capture(stage.renderer->ScreenSurface());
    // Data kept for the old mesh under the same address would show red at both points. The new
    // box, 1 wide, is green in the middle and leaves the corner blue.
    EXPECT_TRUE(Near(Centre(after), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(after.GetPixel(2, 2), {0, 0, 255, 255}));
}

// Seen from straight above, a pebble on white ground with a blob shadow of radius 1.
class GlBlobShadowTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the ground is made after the pebble.
    void SetUp() override {
        camera.GameObject().SetPosition({0.0f, 5.0f, 0.0f});
        camera.GameObject().SetRotation(AboutX(90));
        stage.MakeMesh(Platform::Mesh::Plane(20.0f, 20.0f), {0.0f, 0.0f, 0.0f},
                       std::make_shared<Platform::Material>(White, false));
    }

    // Reads the surface anew on each call, so it shows the latest `Draw`. The projected point is
    // cut down to whole pixels.
    Bytes GroundAt(const glm::vec3& world) {
        const glm::vec3 point = camera.WorldToScreenPoint(world);
        return Capture(stage.renderer->ScreenSurface())
            .GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // White ground under the shadow's dark green at `opacity`.
    static Bytes Shaded(float opacity) {
        // A plain mix of white and the shade: 0.35 gives (170, 181, 171) and 0.7 gives (85, 107,
        // 87).
        const glm::vec3 shade = glm::vec3(1.0f) * (1.0f - opacity) + glm::vec3(0.05f, 0.17f, 0.06f) * opacity;
        return {static_cast<std::uint8_t>(std::lround(shade.x * 255)),
                static_cast<std::uint8_t>(std::lround(shade.y * 255)),
                static_cast<std::uint8_t>(std::lround(shade.z * 255)), 255};
    }

    GlStage stage;
    Platform::Camera& camera = stage.MakeCamera(Blue);
    // The box is 0.1 high and centred at y = 0.05, so it rests on the ground. It reaches only 0.05
    // to each side, which leaves the points the tests read uncovered by it.
    Platform::MeshRenderer& pebble = stage.MakeFlatBox({0.0f, 0.05f, 0.0f}, glm::vec3(0.1f), Red);
};

TEST_F(GlBlobShadowTest, ARendererThatAsksForOneDarkensTheGroundAroundItsFootAndFadesOut) {
    pebble.ShadowRadius = 1.0f;
    stage.Draw();
    // No opacity has been set yet, so this also fixes the default at 0.35. The shade is even at
    // 0.3 and 0.4 from the foot, partly faded at 0.75 and gone at 1.2, outside the radius of 1.
    EXPECT_TRUE(Near(GroundAt({0.3f, 0.0f, 0.0f}), Shaded(0.35f)));
    EXPECT_TRUE(Near(GroundAt({0.0f, 0.0f, -0.4f}), Shaded(0.35f)));
    const Bytes fading = GroundAt({0.75f, 0.0f, 0.0f});
    // Red must lie above 180 and below 245, clearly between the full shade's 170 and the bare
    // ground's 255, without fixing the exact curve of the fade.
    EXPECT_GT(fading.x, Shaded(0.35f).x + 10);
    EXPECT_LT(fading.x, 245);
    EXPECT_TRUE(Near(GroundAt({1.2f, 0.0f, 0.0f}), {255, 255, 255, 255}));

    pebble.ShadowOpacity = 0.7f;
    stage.Draw();
    EXPECT_TRUE(Near(GroundAt({0.3f, 0.0f, 0.0f}), Shaded(0.7f)));
}

TEST_F(GlBlobShadowTest, AHiddenRendererCastsNone) {
    pebble.ShadowRadius = 1.0f;
    pebble.SetShown(false);
    stage.Draw();
    // With a shadow this point would be near (170, 181, 171).
    EXPECT_TRUE(Near(GroundAt({0.3f, 0.0f, 0.0f}), {255, 255, 255, 255}));
}

TEST_F(GlBlobShadowTest, ItLiesUnderTheTransparentMeshesAboveIt) {
    pebble.ShadowRadius = 1.0f;
    stage.MakeFlatBox({0.0f, 1.0f, 0.0f}, {3.0f, 0.1f, 3.0f}, {1.0f, 0.0f, 0.0f, 0.5f}, true);
    stage.Draw();
    // Half red over the shaded ground; drawn the other way round, the shadow would darken the red.
    const Bytes ground = Shaded(0.35f);
    // Halves each channel of the ground and adds half of red's 255, with 1 added to round up:
    // (170, 181, 171) becomes (213, 90, 85).
    const Bytes expected{static_cast<std::uint8_t>((255 + ground.x + 1) / 2),
                         static_cast<std::uint8_t>(ground.y / 2), static_cast<std::uint8_t>(ground.z / 2),
                         255};
    EXPECT_TRUE(Near(GroundAt({0.3f, 0.0f, 0.0f}), expected));
}

TEST_F(GlBlobShadowTest, WithoutARadiusThereIsNone) {
    stage.Draw();
    EXPECT_TRUE(Near(GroundAt({0.3f, 0.0f, 0.0f}), {255, 255, 255, 255}));
    // The two calls are the ground and the pebble; a shadow drawn with no visible effect would
    // make a third.
    EXPECT_EQ(stage.renderer->LastFrameStats().DrawCalls, 2);
}

} // namespace
} // namespace GroveTests
