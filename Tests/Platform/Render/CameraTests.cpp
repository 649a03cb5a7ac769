/*
 * Checks the camera's mapping between world and screen in both directions, its matrices, the size
 * of its picture and the settings it refuses. The scene is never run: the fixture hands it a
 * screen as a service, and a camera answers from its object's placement and the current picture
 * size. Most tests compare two independent routes to the same value, such as a ray cast through a
 * pixel and the projection of a point on that ray. The last tests cover a camera without a scene
 * and the ray type itself.
 */
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <stdexcept>

namespace Platform {
namespace {

// Compares component by component, so each axis has to lie within the tolerance by itself.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

class CameraTest : public ::testing::Test {
protected:
    // A camera without a target takes its picture size from this screen.
    void SetUp() override { scene.SetServices({.Screen = &screen}); }

    // Above the board's front edge, looking down at 50 degrees along +z, as the game's camera sits.
    Camera& MakeBoardCamera() {
        GameObject& object = scene.CreateObject("Camera");
        object.SetPosition({0.3f, 6.0f, -5.0f});
        // A positive turn about x tips the view down: +z becomes about (0, -0.77, 0.64).
        object.SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
        return object.AddComponent<Camera>();
    }

    Time time;
    Screen screen{time, 540, 960};
    // Declared after the screen so that it is destroyed first; it holds a pointer to the screen.
    Scene scene;
};

// Points along one ray must project back to the pixel the ray was made from, however far along
// they lie. The pixels include corners, the centre and one with fractions, so rounding to whole
// pixels would show.
TEST_F(CameraTest, ScreenPointsAndRaysRoundTripAtTwoScreenSizes) {
    Camera& camera = MakeBoardCamera();
    const glm::ivec2 sizes[] = {{540, 960}, {1280, 720}};
    for (const glm::ivec2 size : sizes) {
        screen.SetSize(size.x, size.y);
        ASSERT_EQ(camera.PixelSize(), size);
        const glm::vec2 w(size);
        const glm::vec2 points[] = {
            {0, 0}, {w.x, w.y}, {w.x / 2, w.y / 2}, {w.x, 0}, {0.2f * w.x, 0.9f * w.y}, {123.25f, 77.5f}};
        for (const glm::vec2 point : points) {
            SCOPED_TRACE(::testing::Message()
                         << size.x << "x" << size.y << " at " << point.x << ", " << point.y);
            const Ray ray = camera.ScreenPointToRay(point);
            for (const float distance : {0.0f, 1.0f, 9.5f}) {
                const glm::vec3 back = camera.WorldToScreenPoint(ray.PointAt(distance));
                EXPECT_NEAR(back.x, point.x, 0.05f);
                EXPECT_NEAR(back.y, point.y, 0.05f);
                // The third component is the depth ahead of the camera in world units. The ray
                // begins on the near plane, so the depth cannot be less than Near.
                EXPECT_GE(back.z, camera.Near() - 1e-5f);
            }
            // The ray starts on the near plane.
            const glm::vec3 forward = camera.GameObject().Rotation() * glm::vec3(0, 0, 1);
            EXPECT_NEAR(glm::dot(ray.Origin() - camera.GameObject().Position(), forward), camera.Near(),
                        1e-5f);
        }
    }
}

// Pixels count from the top left with y down, so a point above the axis gets a smaller y. At depth
// 4 the picture reaches 4 up and 8 sideways, which puts (8, 0, 4) on the right edge at 800. At
// depth 2 it reaches 2 and 4, so (2, 1, 2) lies halfway out on both axes: 400 + 200 = 600 and 200
// - 100 = 100.
TEST_F(CameraTest, LooksAlongPlusZWithPlusXToTheRightAndPlusYUp) {
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetFieldOfView(90.0f);
    screen.SetSize(800, 400);
    // At 90 degrees the picture's top edge is one unit up per unit ahead; at 2:1 the side edge two.
    struct Case {
        glm::vec3 World;
        glm::vec3 Screen;
    };
    const Case cases[] = {
        {{0, 0, 4}, {400, 200, 4}}, {{0, 4, 4}, {400, 0, 4}},   {{8, 0, 4}, {800, 200, 4}},
        {{-8, -4, 4}, {0, 400, 4}}, {{2, 1, 2}, {600, 100, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.World), c.Screen, 1e-3f))
            << c.World.x << ", " << c.World.y;
    }
    const Ray centre = camera.ScreenPointToRay({400, 200});
    EXPECT_TRUE(Near(centre.Direction(), {0, 0, 1}, 1e-6f));
    // The top right pixel looks two units right and one up for each unit ahead.
    const Ray corner = camera.ScreenPointToRay({800, 0});
    EXPECT_TRUE(Near(corner.Direction(), glm::normalize(glm::vec3(2, 1, 1)), 1e-6f));
    // Behind the camera the depth says so.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -3}).z, 0.0f);
}

// The matrices serve drawing and WorldToScreenPoint serves picking, so this ties the two together.
// Clip space has y up and pixels have y down, hence 1 - ndc.y for the row. The 540 and 960 are the
// fixture's screen size.
TEST_F(CameraTest, TheProjectionMatrixPutsPointsWherePickingLooks) {
    Camera& camera = MakeBoardCamera();
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2, 0, 2), glm::vec3(-2, 0.5f, 4)}) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 screenPoint = camera.WorldToScreenPoint(world);
        EXPECT_NEAR((ndc.x + 1) / 2 * 540, screenPoint.x, 1e-2f);
        EXPECT_NEAR((1 - ndc.y) / 2 * 960, screenPoint.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    // Near maps to -1 and far to +1, as GL's clip space has it.
    const glm::vec3 forward = camera.GameObject().Rotation() * glm::vec3(0, 0, 1);
    for (const auto& [distance, depth] : {std::pair{camera.Near(), -1.0f}, std::pair{camera.Far(), 1.0f}}) {
        const glm::vec4 clip =
            viewProjection * glm::vec4(camera.GameObject().Position() + forward * distance, 1);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f);
    }
}

TEST_F(CameraTest, FrontFacesTurnClockwiseOnTheScreenAsTheRendererCullsThem) {
    // The renderer keeps faces that wind clockwise in GL's window space (y up): in screen pixels
    // (y down) their signed area is positive. Faces turned away wind the other way.
    Camera& camera = MakeBoardCamera();
    const auto meshes = {Mesh::Box({1, 1, 1}), Mesh::Icosphere(0.8f, 1), Mesh::Cone(0.5f, 1, 7)};
    int front = 0, back = 0;
    for (const auto& mesh : meshes) {
        for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
            glm::vec3 corners[3], onScreen[3];
            for (int i = 0; i < 3; ++i) {
                // Moves the mesh two units along z, into the view of the board camera.
                corners[i] = mesh->Vertices()[mesh->Indices()[t * 3 + static_cast<std::size_t>(i)]].Position +
                             glm::vec3(0, 0, 2);
                onScreen[i] = camera.WorldToScreenPoint(corners[i]);
            }
            const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            // Positive when the camera is on the side the triangle's normal points to, worked out
            // in the world without any projection.
            const float facing = glm::dot(normal, camera.GameObject().Position() - corners[0]);
            const glm::vec2 ab(onScreen[1] - onScreen[0]), ac(onScreen[2] - onScreen[0]);
            // Twice the signed area on the screen; just its sign is used.
            const float area = ab.x * ac.y - ab.y * ac.x;
            // A triangle seen edge-on has almost no area, and rounding could give it either sign.
            if (std::abs(facing) < 1e-4f) {
                continue;
            }
            EXPECT_EQ(area > 0, facing > 0) << "triangle " << t;
            ++(facing > 0 ? front : back);
        }
    }
    // Both kinds must have occurred, or the comparison above would have proved half of the rule or
    // nothing.
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

// Without a target the rendering resolution sets the picture size; with one, the target's own size
// does, and the aspect follows as 256 / 128 = 2. The same world point then lands on another pixel,
// and picking has to use the new size as well.
TEST_F(CameraTest, ItsPictureIsTheRenderingResolutionOrItsTarget) {
    Camera& camera = MakeBoardCamera();
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(540, 960));
    // The window keeps its size; the scene renders at the resolution.
    screen.SetResolution(270, 480, false);
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(270, 480));
    const glm::vec3 point = camera.WorldToScreenPoint({0, 0, 2});

    camera.SetTarget(std::make_shared<RenderTexture>(256, 128, 24));
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(256, 128));
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    const glm::vec3 onTarget = camera.WorldToScreenPoint({0, 0, 2});
    EXPECT_NE(onTarget.x, point.x);
    const glm::vec3 back = camera.WorldToScreenPoint(camera.ScreenPointToRay({200, 100}).PointAt(3));
    EXPECT_NEAR(back.x, 200, 0.05f);
    EXPECT_NEAR(back.y, 100, 0.05f);
}

// The field of view must lie strictly between 0 and 180 degrees. The near distance must be above
// zero and below the far one, and both must be finite. NAN needs its own check because it fails
// every ordered comparison.
TEST_F(CameraTest, RefusesSettingsThatMakeNoPicture) {
    Camera& camera = MakeBoardCamera();
    EXPECT_THROW(camera.SetFieldOfView(0), std::invalid_argument);
    EXPECT_THROW(camera.SetFieldOfView(180), std::invalid_argument);
    EXPECT_THROW(camera.SetFieldOfView(NAN), std::invalid_argument);
    EXPECT_THROW(camera.SetClipping(0, 10), std::invalid_argument);
    EXPECT_THROW(camera.SetClipping(5, 5), std::invalid_argument);
    EXPECT_THROW(camera.SetClipping(1, INFINITY), std::invalid_argument);
    // The refused values left the default of 38 untouched.
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 38.0f);
    camera.SetClipping(0.5f, 50);
    EXPECT_FLOAT_EQ(camera.Near(), 0.5f);
    EXPECT_FLOAT_EQ(camera.Far(), 50.0f);
}

// With no scene there is no screen to ask, so the size cannot be told until a target supplies it.
TEST(CameraScreen, ACameraOutsideAScenePicksNoScreen) {
    GameObject object("Loose");
    Camera& camera = object.AddComponent<Camera>();
    EXPECT_ANY_THROW(camera.PixelSize());
    camera.SetTarget(std::make_shared<RenderTexture>(64, 64, 0));
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(64, 64));
}

// Distances along a ray are in world units because the direction is brought to length 1: from z =
// 3, two units along -z end at z = 1. A zero direction has no length to divide by, so it is
// refused, as are components that are not finite.
TEST(RayDirection, IsNormalisedAndNeverZero) {
    const Ray ray({1, 2, 3}, {0, 0, -4});
    EXPECT_EQ(ray.Direction(), glm::vec3(0, 0, -1));
    EXPECT_EQ(ray.PointAt(2), glm::vec3(1, 2, 1));
    EXPECT_THROW(Ray({0, 0, 0}, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(Ray({0, NAN, 0}, {0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Ray({0, 0, 0}, {INFINITY, 0, 1}), std::invalid_argument);
}

} // namespace
} // namespace Platform
