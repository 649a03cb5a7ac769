#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/GlParticleRenderer.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Support/GlReadBack.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/PictureComparison.h"
#include "Tests/Support/ReferenceInterface.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <string>
#include <vector>

namespace Platform {
namespace {

std::string Show(glm::u8vec4 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

bool Near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 4) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(actual[c]) - static_cast<int>(expected[c])) > tolerance) {
            return false;
        }
    }
    return true;
}

// A camera 7 units in front of the origin, looking at it, over a 540 x 960 window.
class ParticleDrawing : public ::testing::Test {
protected:
    ParticleDrawing() { camera.GameObject().SetPosition({0.0f, 0.8f, -7.0f}); }

    Texture2D Draw(const glm::vec4& background, float clearDepth = 1.0f) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 540, 960);
        glClearColor(background.x, background.y, background.z, background.w);
        glClearDepthf(clearDepth);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepthf(1.0f);
        stats = {};
        renderer.Draw(scene, camera, camera.ProjectionMatrix() * camera.ViewMatrix(), stats);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GroveTests::ReadFramebuffer({540, 960});
    }

    // One still particle of `size` and `colour` at `position`, from the next frame on.
    ParticleSystem& StillParticle(const glm::vec3& position, const glm::vec4& colour, ParticleBlend blend,
                                  float size = 2.0f) {
        GameObject& object = scene.CreateObject("Spot");
        object.SetPosition(position);
        auto& system = object.AddComponent<ParticleSystem>();
        system.Bursts = {{0.0f, 1}};
        system.Lifetime = {10.0f, 10.0f};
        system.StartSpeed = {0.0f, 0.0f};
        system.Gravity = glm::vec3(0.0f);
        system.StartSize = {size, size};
        system.StartColour = colour;
        system.Blend = blend;
        system.Play();
        return system;
    }
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    GroveTests::OffscreenGlContext context;
    HeadlessPlayer player{{.Seed = 7, .ScreenWidth = 540, .ScreenHeight = 960}};
    Scene& scene = player.Scene();
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    GlParticleRenderer renderer;
    RenderStats stats;
};

TEST_F(ParticleDrawing, ABurstAtAFixedSeedAndTimeMatchesItsPicture) {
    GroveTests::ReferenceInterface::BuildParticleBurst(scene);
    player.Start();
    player.Step(12);
    const Texture2D picture = Draw({0.1f, 0.16f, 0.22f, 1.0f});
    EXPECT_TRUE(GroveTests::MatchesReference(picture, "ParticlesBurst"));
    // The soft leaves in one draw, the additive sparks in another.
    EXPECT_EQ(stats.DrawCalls, 2);
    EXPECT_EQ(stats.Triangles, 2 * (40 + 30));
}

TEST_F(ParticleDrawing, AdditiveParticlesAddTheirLightWhereAlphaOnesCoverWhatIsBehind) {
    struct Case {
        ParticleBlend Blend;
        glm::u8vec4 Centre;
    };
    // Half-transparent red over blue: mixed to purple, or added to magenta.
    const std::vector<Case> cases{{ParticleBlend::Alpha, {128, 0, 128, 255}},
                                  {ParticleBlend::Additive, {128, 0, 255, 255}}};
    for (const Case& c : cases) {
        ParticleSystem& system = StillParticle({0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.5f}, c.Blend);
        player.Step(1);
        ASSERT_EQ(system.Particles().size(), 1u);
        const Texture2D picture = Draw({0, 0, 1, 1});
        const glm::ivec2 centre = PixelOf({0, 0, 0});
        EXPECT_TRUE(Near(picture.GetPixel(centre.x, centre.y), c.Centre, 6))
            << static_cast<int>(c.Blend) << ": " << Show(picture.GetPixel(centre.x, centre.y));
        // Soft towards its rim, gone past it: the background there.
        const glm::ivec2 rim = PixelOf({0.8f, 0, 0});
        const glm::u8vec4 nearRim = picture.GetPixel(rim.x, rim.y);
        EXPECT_LT(nearRim.x, 60) << Show(nearRim);
        EXPECT_GT(nearRim.x, 0) << Show(nearRim);
        const glm::ivec2 outside = PixelOf({1.1f, 0, 0});
        EXPECT_TRUE(Near(picture.GetPixel(outside.x, outside.y), {0, 0, 255, 255}));
        scene.Destroy(system.GameObject());
        player.Step(1);
    }
}

// Coverage along a line from a particle's centre to past its rim, for each shape: the soft spot
// fades from its centre, the disc is solid to a crisp rim, the ring is hollow, the star reaches
// out along its points and not between them.
TEST_F(ParticleDrawing, EachShapeCoversItsOwnPartOfTheQuad) {
    struct Case {
        ParticleShape Shape;
        // Red seen at 0, 0.3, 0.6 and 0.85 of the radius along x, and at 0.6 along the diagonal.
        bool Centre, Inner, Middle, NearRim, Diagonal;
    };
    const Case cases[] = {
        {ParticleShape::Disc, true, true, true, true, true},
        {ParticleShape::Ring, false, false, false, true, false},
        {ParticleShape::Star, true, true, true, true, false},
    };
    const auto red = [](glm::u8vec4 pixel) { return pixel.x > 200; };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Shape));
        ParticleSystem& system = StillParticle({0, 0, 0}, {1, 0, 0, 1}, ParticleBlend::Alpha);
        system.Shape = c.Shape;
        player.Step(1);
        const Texture2D picture = Draw({0, 0, 0, 1});
        const auto at = [&](float x, float y) {
            const glm::ivec2 p = PixelOf({x, y, 0});
            return picture.GetPixel(p.x, p.y);
        };
        EXPECT_EQ(red(at(0, 0)), c.Centre) << Show(at(0, 0));
        EXPECT_EQ(red(at(0.3f, 0)), c.Inner) << Show(at(0.3f, 0));
        EXPECT_EQ(red(at(0.6f, 0)), c.Middle) << Show(at(0.6f, 0));
        EXPECT_EQ(red(at(0.85f, 0)), c.NearRim) << Show(at(0.85f, 0));
        EXPECT_EQ(red(at(0.42f, 0.42f)), c.Diagonal) << Show(at(0.42f, 0.42f));
        EXPECT_EQ(at(1.05f, 0).x, 0) << "nothing past the rim";
        scene.Destroy(system.GameObject());
        player.Step(1);
    }
}

TEST_F(ParticleDrawing, CoveringParticlesDrawFarthestFirst) {
    // The nearer red one is made first; the farther green one, larger, behind it.
    StillParticle({0, 0, -1}, {1, 0, 0, 1}, ParticleBlend::Alpha);
    StillParticle({0, 0, 1}, {0, 1, 0, 1}, ParticleBlend::Alpha, 3.0f);
    player.Step(1);
    const glm::ivec2 centre = PixelOf({0, 0, 0});
    const glm::u8vec4 seen = Draw({0, 0, 0, 1}).GetPixel(centre.x, centre.y);
    // The camera looks a little down on them: the point is just off the red one's centre.
    EXPECT_TRUE(Near(seen, {255, 0, 0, 255}, 10)) << Show(seen);
}

TEST_F(ParticleDrawing, ParticlesAreDepthTestedAndWriteNoDepth) {
    // Additive particles come after the covering ones: a glow behind a nearer leaf still adds to it.
    StillParticle({0, 0, -1}, {1, 0, 0, 1}, ParticleBlend::Alpha);
    StillParticle({0, 0, 1}, {0, 1, 0, 1}, ParticleBlend::Additive, 3.0f);
    player.Step(1);
    const glm::ivec2 centre = PixelOf({0, 0, 0});
    const glm::u8vec4 seen = Draw({0, 0, 0, 1}).GetPixel(centre.x, centre.y);
    EXPECT_TRUE(Near(seen, {255, 255, 0, 255}, 10)) << Show(seen);
    // A depth buffer at the near plane stands for a wall right before the camera.
    EXPECT_TRUE(Near(Draw({0, 0, 0, 1}, 0.0f).GetPixel(centre.x, centre.y), {0, 0, 0, 255}));
}

// The GL driver allocates for its own part of each draw (llvmpipe does); what is measured here is
// the renderer's storage, which must not change once it has held the largest frame.
TEST_F(ParticleDrawing, BuffersGrowToTheLargestFrameAndAreReused) {
    GroveTests::ReferenceInterface::BuildParticleBurst(scene);
    player.Start();
    player.Step(1);
    Draw({0, 0, 0, 1});
    const std::size_t capacity = renderer.Capacity();
    ASSERT_GE(capacity, 70u);
    for (int frame = 0; frame < 20; ++frame) {
        player.Step(1);
        Draw({0, 0, 0, 1});
        EXPECT_EQ(renderer.Capacity(), capacity) << "frame " << frame;
    }
    // A frame with more particles than any before grows them.
    ParticleSystem& crowd = StillParticle({0, 0, 0}, {1, 1, 1, 1}, ParticleBlend::Alpha, 0.1f);
    crowd.SetMaxParticles(static_cast<int>(capacity) + 50);
    crowd.Bursts = {{0.0f, static_cast<int>(capacity) + 50}};
    crowd.Play();
    player.Step(1);
    Draw({0, 0, 0, 1});
    EXPECT_GT(renderer.Capacity(), capacity);
    EXPECT_GE(stats.Triangles, 2 * static_cast<std::int64_t>(capacity + 50));
}

} // namespace
} // namespace Platform
