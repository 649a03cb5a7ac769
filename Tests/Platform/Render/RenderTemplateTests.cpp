/*
 * Loads render and physics assets from JSON files in a temporary folder and checks what becomes of
 * them as templates and as copies in a running scene. The fixture writes a model, a material, a
 * render target and a prefab that refers to all three; tests add further files of their own.
 * Loading gives a Template whose objects can be inspected directly, and Scene::Instantiate makes
 * the copy that draws and answers rays. Malformed files fail at loading, with the reason in
 * LastError, while component settings out of range are reported to the log when a copy is made.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <string>

namespace Platform {
namespace {

using ::testing::HasSubstr;

// The triangle count, the bounds and the first vertex's colour checked below are worked out from
// these numbers, so change them together. A Rotation may have three numbers, as angles, or four,
// as a quaternion; the cone and the icosphere use one form each.
constexpr const char* PineModel = R"({
  "type": "Mesh",
  "Parts": [
    { "Shape": "Cylinder", "Radius": 0.05, "Height": 0.3, "Segments": 6, "Position": [0, 0.15, 0],
      "Colour": [0.5, 0.3, 0.2, 1] },
    { "Shape": "Cone", "Radius": 0.3, "Height": 0.5, "Segments": 5, "Position": [0, 0.55, 0],
      "Rotation": [0, 36, 0], "Scale": [1, 1.2, 1], "Colour": [0.2, 0.6, 0.3, 1] },
    { "Shape": "Icosphere", "Radius": 0.04, "Subdivisions": 0, "Position": [0.2, 0.5, 0],
      "Rotation": [0, 0, 0, 1] }
  ]
})";

// An "@" value names another asset by its path without the extension. The renderer starts hidden
// and the box collider disabled, so that reading those two flags is checked as well.
constexpr const char* Stage = R"({
  "name": "Stage",
  "position": [0, 6, -5],
  "rotation": [50, 0, 0],
  "components": [
    { "type": "Camera", "FieldOfView": 40, "Near": 0.3, "Far": 60, "ClearMode": "Nothing",
      "Background": [0.75, 0.9, 1, 1], "Target": "@Targets/Card" },
    { "type": "Light", "Colour": [1, 0.9, 0.8, 1], "Intensity": 1.5, "SkyColour": [0.6, 0.8, 1, 1],
      "GroundColour": [0.4, 0.6, 0.3, 1] }
  ],
  "children": [
    { "name": "Pine", "position": [0, -6, 10],
      "components": [
        { "type": "MeshRenderer", "Mesh": "@Models/Pine", "Material": "@Materials/Leaf", "Shown": false },
        { "type": "SphereCollider", "Layer": 8, "Centre": [0, 0.5, 0], "Radius": 0.45 },
        { "type": "BoxCollider", "enabled": false, "Layer": 3, "Centre": [0, 0.25, 0], "Size": [1, 0.5, 1] }
      ] }
  ]
})";

// The references name parts of assets and player, so each must stay declared after the member it
// refers to.
class RenderTemplateTest : public ::testing::Test {
protected:
    TemplateTestFolder assets{
        {&RegisterRenderTypes, &RegisterPhysicsTypes},
        {{"Models/Pine.json", PineModel},
         {"Materials/Leaf.json",
          R"({ "type": "Material", "BaseColour": [1, 1, 1, 0.5], "Lit": false, "Transparent": true })"},
         {"Targets/Card.json", R"({ "type": "RenderTexture", "Width": 128, "Height": 64, "DepthBits": 16 })"},
         {"Prefabs/Stage.prefab.json", Stage}}};
    TempFolder& folder = assets.Folder;
    AssetLoader& loader = assets.Loader;
    HeadlessPlayer player{{.ScreenWidth = 540, .ScreenHeight = 960}};
    Scene& scene = player.Scene();
};

TEST_F(RenderTemplateTest, ACameraClearsToItsSkyWithTheColoursItsFileGives) {
    folder.Write("Prefabs/Sky.prefab.json", R"({ "components": [ { "type": "Camera", "ClearMode": "Sky",
      "SkyTop": [0.75, 0.91, 1, 1], "SkyHorizon": [0.92, 0.97, 1, 0.5] } ] })");
    folder.Write("Prefabs/Plain.prefab.json", R"({ "components": [ { "type": "Camera" } ] })");
    const auto sky = loader.Load<Template>("Prefabs/Sky");
    // A failed load gives null; stopping here prints the loader's reason instead of dereferencing
    // it.
    ASSERT_NE(sky, nullptr) << loader.LastError();
    const Camera& camera = *sky->Root().GetComponent<Camera>();
    EXPECT_EQ(camera.ClearMode(), ClearMode::Sky);
    EXPECT_EQ(camera.SkyTop(), glm::vec4(0.75f, 0.91f, 1, 1));
    EXPECT_EQ(camera.SkyHorizon(), glm::vec4(0.92f, 0.97f, 1, 0.5f));

    // A camera that says nothing keeps its solid clear; its sky is the light blue of the game's look.
    const auto plain = loader.Load<Template>("Prefabs/Plain");
    ASSERT_NE(plain, nullptr) << loader.LastError();
    const Camera& defaults = *plain->Root().GetComponent<Camera>();
    EXPECT_EQ(defaults.ClearMode(), ClearMode::SolidColour);
    EXPECT_LT(defaults.SkyTop().x, defaults.SkyHorizon().x) << "deeper at the top";
    EXPECT_EQ(defaults.SkyTop().w, 1.0f);
}

TEST_F(RenderTemplateTest, DescribesEveryRenderAndPhysicsComponentWithAllItsFields) {
    const auto stage = loader.Load<Template>("Prefabs/Stage");
    ASSERT_NE(stage, nullptr) << loader.LastError();
    const GameObject& root = stage->Root();

    const Camera* camera = root.GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_FLOAT_EQ(camera->Near(), 0.3f);
    EXPECT_FLOAT_EQ(camera->Far(), 60);
    EXPECT_EQ(camera->ClearMode(), ClearMode::Nothing);
    EXPECT_EQ(camera->Background(), glm::vec4(0.75f, 0.9f, 1, 1));
    ASSERT_NE(camera->Target(), nullptr);
    // Compares pointers: a second load of the same path must give the very object the camera
    // refers to, so that whoever loads the target sees what the camera draws into it.
    EXPECT_EQ(camera->Target(), loader.Load<RenderTexture>("Targets/Card"));
    EXPECT_EQ(camera->Target()->Width(), 128);
    EXPECT_EQ(camera->Target()->Height(), 64);
    EXPECT_EQ(camera->Target()->DepthBits(), 16);
    // The surface already has the target's size, though no frame has been rendered.
    EXPECT_EQ(camera->Target()->Surface().Width(), 128);

    const Light* light = root.GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Colour, glm::vec4(1, 0.9f, 0.8f, 1));
    EXPECT_FLOAT_EQ(light->Intensity, 1.5f);
    EXPECT_EQ(light->SkyColour, glm::vec4(0.6f, 0.8f, 1, 1));
    EXPECT_EQ(light->GroundColour, glm::vec4(0.4f, 0.6f, 0.3f, 1));

    const GameObject* pine = root.FindChild("Pine");
    ASSERT_NE(pine, nullptr);
    const MeshRenderer* renderer = pine->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->Shown());
    ASSERT_NE(renderer->Mesh, nullptr);
    // Each of the cylinder's 6 segments takes two triangles at the side and one in each cap, 24 in
    // all. Each of the cone's 5 takes one at the side and one in the base, 10 in all. An icosphere
    // without subdivisions has 20, which makes 54.
    EXPECT_EQ(renderer->Mesh->TriangleCount(), 6u * 4 + 5u * 2 + 20u);
    EXPECT_EQ(renderer->Mesh->Parts().size(), 3u);
    // The cone reaches highest: its centre is at 0.55 and half its height, 0.25, is stretched by
    // 1.2 to 0.3, giving 0.85. Its turn about y leaves this unchanged. The cylinder ends at 0.3
    // and the icosphere no higher than 0.54.
    EXPECT_NEAR(renderer->Mesh->BoundsMax().y, 0.55f + 0.25f * 1.2f, 1e-5f);
    // The vertices follow the order of the parts, so the first one has the cylinder's colour.
    EXPECT_EQ(renderer->Mesh->Vertices().front().Colour, glm::vec4(0.5f, 0.3f, 0.2f, 1));
    ASSERT_NE(renderer->Material, nullptr);
    EXPECT_EQ(renderer->Material->BaseColour, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_FALSE(renderer->Material->Lit);
    EXPECT_TRUE(renderer->Material->Transparent);

    const SphereCollider* sphere = pine->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->Layer(), 8);
    EXPECT_EQ(sphere->Centre(), glm::vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.45f);
    const BoxCollider* box = pine->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Enabled());
    EXPECT_EQ(box->Layer(), 3);
    EXPECT_EQ(box->Centre(), glm::vec3(0, 0.25f, 0));
    EXPECT_EQ(box->Size(), glm::vec3(1, 0.5f, 1));
}

TEST_F(RenderTemplateTest, ACopyInTheSceneDrawsPicksAndSeesThroughItsTarget) {
    const auto stage = loader.Load<Template>("Prefabs/Stage");
    ASSERT_NE(stage, nullptr) << loader.LastError();
    player.Start();
    GameObject& copy = scene.Instantiate(stage->Root());
    Camera& camera = *copy.GetComponent<Camera>();
    // The size comes from the camera's target, not from the player's 540 x 960 screen.
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(128, 64));
    // The sun shines along its object's +z: here 50 degrees down towards +z.
    const glm::vec3 sunward = copy.GetComponent<Light>()->Direction();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(
        sunward, glm::vec3(0, -std::sin(glm::radians(50.0f)), std::cos(glm::radians(50.0f))), 1e-5f)));

    GameObject& pine = *copy.FindChild("Pine");
    MeshRenderer& renderer = *pine.GetComponent<MeshRenderer>();
    // Being drawn needs the renderer shown and enabled, its object active and a mesh set. The
    // steps below break one condition at a time and restore it before the next, so each false
    // result has a single cause.
    EXPECT_FALSE(renderer.IsDrawn());
    renderer.SetShown(true);
    EXPECT_TRUE(renderer.IsDrawn());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsDrawn());
    renderer.SetEnabled(true);
    pine.SetActive(false);
    EXPECT_FALSE(renderer.IsDrawn());
    pine.SetActive(true);
    renderer.Mesh = nullptr;
    EXPECT_FALSE(renderer.IsDrawn());

    // The pine stands at (0, 0, 5): the ray through its sphere's screen point meets the copy's
    // sphere, not the template's.
    SphereCollider& sphere = *pine.GetComponent<SphereCollider>();
    // The sphere's centre is projected to the screen and a ray is sent back through that point.
    // The ray passes through the centre, so it must enter the sphere exactly one radius, 0.45,
    // away from it. The z of the screen point is dropped, as the ray needs only the pixel.
    const glm::vec3 onScreen = camera.WorldToScreenPoint(sphere.WorldCentre());
    RaycastHit hit;
    ASSERT_TRUE(sphere.Raycast(camera.ScreenPointToRay(glm::vec2(onScreen)), 100, hit));
    // The template holds a sphere with the same settings, so only the address tells that the
    // copy's own was hit.
    EXPECT_EQ(hit.Collider, &sphere);
    EXPECT_NEAR(glm::distance(hit.Point, sphere.WorldCentre()), 0.45f, 1e-4f);
}

TEST_F(RenderTemplateTest, SettingsOutOfRangeInATemplateAreReportedWhenItsCopyIsMade) {
    folder.Write("Prefabs/Bad.prefab.json", R"({ "components": [
        { "type": "Camera", "FieldOfView": 200 }, { "type": "SphereCollider", "Layer": 40 } ] })");
    const auto bad = loader.Load<Template>("Prefabs/Bad");
    // The file is well formed, so loading succeeds; the two values are judged only once a copy is
    // made.
    ASSERT_NE(bad, nullptr) << loader.LastError();
    // Made before the copy, so that the errors of Instantiate are captured.
    LogCapture log;
    player.Start();
    GameObject& copy = scene.Instantiate(bad->Root());
    // Looks for an error entry containing the text; entries of other levels do not count, even
    // with the same words.
    const auto logged = [&log](std::string_view text) {
        return std::ranges::any_of(log.Entries(), [&](const LogEntry& e) {
            return e.Level == LogLevel::Error && e.Text.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(logged("camera Bad(Clone): a field of view of 200 degrees"));
    EXPECT_TRUE(logged("collider of Bad(Clone): layer 40"));
    // A collider out of range meets nothing rather than something made up.
    RaycastHit hit;
    // The ray runs along the z axis from -5 to 5, straight through the origin, where the copy
    // stands.
    EXPECT_FALSE(copy.GetComponent<SphereCollider>()->Raycast(Ray({0, 0, -5}, {0, 0, 1}), 10, hit));
}

TEST_F(RenderTemplateTest, MalformedMeshesMaterialsAndTargetsNameTheFileAndTheProblem) {
    struct Case {
        const char* File;
        const char* Text;
        const char* Problem;
    };
    // Each file has one mistake, so the reason in LastError can come from nothing else. The
    // mistakes cover unknown members and shapes, a missing shape, values out of range and values
    // of the wrong kind. Parts are counted from 0: "part 1" is the cone, after a good box.
    const Case cases[] = {
        {"Bad/Member.json", R"({ "type": "Mesh", "Parts": [ { "Shape": "Box", "Radious": 1 } ] })",
         "Radious"},
        {"Bad/Shape.json", R"({ "type": "Mesh", "Parts": [ { "Shape": "Torus" } ] })", "Torus"},
        {"Bad/NoShape.json", R"({ "type": "Mesh", "Parts": [ { "Radius": 1 } ] })", "Shape"},
        {"Bad/Segments.json",
         R"({ "type": "Mesh", "Parts": [ { "Shape": "Box" }, { "Shape": "Cone", "Segments": 2 } ] })",
         "part 1: a mesh's segment count"},
        {"Bad/Empty.json", R"({ "type": "Mesh", "Parts": [] })", "no parts"},
        {"Bad/Part.json", R"({ "type": "Mesh", "Parts": [ 3 ] })", "mesh part"},
        {"Bad/Depth.json", R"({ "type": "RenderTexture", "Width": 64, "Height": 64, "DepthBits": 8 })",
         "depth"},
        {"Bad/Wide.json", R"({ "type": "RenderTexture", "Width": 0, "Height": 64 })", "0 x 64"},
        {"Bad/Lit.json", R"({ "type": "Material", "Lit": "yes" })", "true or false"},
    };
    // Written before the first load: a folder is listed once.
    for (const Case& c : cases) {
        folder.Write(c.File, c.Text);
    }
    for (const Case& c : cases) {
        // Cuts the five characters of ".json", since the loader takes paths without the extension:
        // "Bad/Member.json" is loaded as "Bad/Member".
        const std::string path = std::string(c.File).substr(0, std::string(c.File).size() - 5);
        // DataAsset stands for meshes, render textures and materials alike, so one call serves the
        // whole table and a null result comes from the file's content, not from a mismatched type.
        EXPECT_EQ(loader.Load<DataAsset>(path), nullptr) << c.File;
        EXPECT_THAT(loader.LastError(), HasSubstr(c.File));
        EXPECT_THAT(loader.LastError(), HasSubstr(c.Problem));
    }
    // The same rule for prefabs: a component with a bad value makes the whole template fail to
    // load.
    folder.Write("Prefabs/Clear.prefab.json",
                 R"({ "components": [ { "type": "Camera", "ClearMode": "Sometimes" } ] })");
    // The path leads to an asset that exists and is well formed but is a Material, so it is the
    // type of the reference that must be refused.
    folder.Write("Prefabs/Wrong.prefab.json",
                 R"({ "components": [ { "type": "MeshRenderer", "Mesh": "@Materials/Leaf" } ] })");
    EXPECT_EQ(loader.Load<Template>("Prefabs/Clear"), nullptr);
    EXPECT_THAT(loader.LastError(), HasSubstr("Sometimes"));
    EXPECT_EQ(loader.Load<Template>("Prefabs/Wrong"), nullptr);
    EXPECT_THAT(loader.LastError(), HasSubstr("not a Mesh"));
}

} // namespace
} // namespace Platform
