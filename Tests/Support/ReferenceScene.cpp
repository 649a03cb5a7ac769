/*
 * Builds a fixed 3D scene out of generated meshes: a camera, a sun, an island with solids on it
 * and a sky sheet behind. Place creates the mesh objects, while the camera and the sun are set up
 * directly. Colours come from the mesh vertices, so the materials stay white and choose only
 * lighting, transparency and alpha. BuildWhole adds the interface and the particle burst, then
 * adjusts both to suit the scene behind them.
 */
#include "Tests/Support/ReferenceScene.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshPart.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Ui/Image.h"
#include "Tests/Support/ReferenceInterface.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <string>

namespace GroveTests::ReferenceScene {

namespace {

using Platform::Material;
using Platform::Mesh;

constexpr glm::vec4 Grass{0.486f, 0.776f, 0.353f, 1.0f};
constexpr glm::vec4 Soil{0.545f, 0.353f, 0.235f, 1.0f};
constexpr glm::vec4 SkyTop{0.749f, 0.910f, 1.0f, 1.0f};
constexpr glm::vec4 SkyHorizon{0.918f, 0.969f, 1.0f, 1.0f};

glm::quat TurnedY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Returns the renderer so that a caller can add a ShadowRadius in the same statement; objects
// placed without one keep the renderer's default. The default rotation is the identity, as glm
// takes w first.
Platform::MeshRenderer& Place(Platform::Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material, const glm::vec3& position,
                              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    Platform::GameObject& object = scene.CreateObject(name);
    object.SetPosition(position);
    object.SetRotation(rotation);
    auto& renderer = object.AddComponent<Platform::MeshRenderer>();
    renderer.Mesh = std::move(mesh);
    renderer.Material = std::move(material);
    return renderer;
}

// A raised island: soil sides under a slightly wider grass top.
std::shared_ptr<Mesh> Island() {
    // The grass spans y -0.12 to 0, so objects stand on y = 0. The soil spans -0.66 to -0.06 and
    // reaches 0.06 into the grass, which leaves no gap between them. The grass juts out 0.1 on
    // each side.
    const std::array<Platform::MeshPart, 2> parts{{
        {.Shape = Platform::MeshShape::Box,
         .Size = {3.6f, 0.6f, 5.0f},
         .Position = {0.0f, -0.36f, 0.0f},
         .Colour = Soil},
        {.Shape = Platform::MeshShape::Box,
         .Size = {3.8f, 0.12f, 5.2f},
         .Position = {0.0f, -0.06f, 0.0f},
         .Colour = Grass},
    }};
    return Mesh::Merged(parts);
}

// A vertical sheet far behind the island, sky blue at the top fading to pale at the horizon.
std::shared_ptr<Mesh> SkyBackdrop() {
    constexpr float HalfWidth = 30.0f;
    constexpr float Top = 1.0f;
    constexpr float Bottom = -50.0f;
    const glm::vec3 towardsCamera(0.0f, 0.0f, -1.0f);
    std::vector<Platform::MeshVertex> vertices{
        {{-HalfWidth, Bottom, 0.0f}, towardsCamera, SkyHorizon},
        {{-HalfWidth, Top, 0.0f}, towardsCamera, SkyTop},
        {{HalfWidth, Top, 0.0f}, towardsCamera, SkyTop},
        {{HalfWidth, Bottom, 0.0f}, towardsCamera, SkyHorizon},
    };
    // Clockwise as the camera sees it.
    return std::make_shared<Mesh>(std::move(vertices), std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

} // namespace

Platform::Camera& BuildCamera(Platform::Scene& scene) {
    Platform::GameObject& object = scene.CreateObject("Main Camera");
    object.SetPosition({0.0f, 10.4f, -9.1f});
    // A positive turn about x tips the +z view downwards. From a height of 10.4 the centre of the
    // view meets y = 0 at z = -9.1 + 10.4 / tan(48°), about 0.26, near the island's middle.
    object.SetRotation(glm::angleAxis(glm::radians(48.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& camera = object.AddComponent<Platform::Camera>();
    camera.SetFieldOfView(38.0f);
    // The backdrop's bottom edge, at y = -50 and z = 10, lies about 57.7 deep along the view, just
    // inside the far plane of 60. Moving the sheet back or lowering it can cut it off.
    camera.SetClipping(0.3f, 60.0f);
    camera.SetBackground(SkyTop);
    return camera;
}

void BuildMeshes(Platform::Scene& scene) {
    // The sun from the upper left and in front, as the board is lit.
    Platform::GameObject& sun = scene.CreateObject("Sun");
    // The rotation carries +z onto the light's direction: to the right, down and away from the
    // camera. glm::rotation expects unit vectors, hence the normalize.
    sun.SetRotation(glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(glm::vec3(0.6f, -1.0f, 0.5f))));
    auto& light = sun.AddComponent<Platform::Light>();
    light.Colour = {1.0f, 0.95f, 0.85f, 1.0f};
    light.Intensity = 0.75f;
    light.SkyColour = {0.42f, 0.48f, 0.56f, 1.0f};
    light.GroundColour = {0.28f, 0.34f, 0.24f, 1.0f};

    // One material is shared by the island, crate, ball, pine and lamp, so a change to it shows on
    // all of them.
    const auto lit = std::make_shared<Material>(glm::vec4(1.0f));
    Place(scene, "Sky", SkyBackdrop(), std::make_shared<Material>(glm::vec4(1.0f), false),
          {0.0f, 0.0f, 10.0f});
    Place(scene, "Island", Island(), lit, {0.0f, 0.0f, 0.0f});

    // The centre height is half the box's 0.75, which rests it on the grass. The ball, pine and
    // lamp follow the same rule, for example 1.3 / 2 = 0.65 for the pine.
    Place(scene, "Crate", Mesh::Box({0.75f, 0.75f, 0.75f}, {0.80f, 0.55f, 0.30f, 1.0f}), lit,
          {-1.0f, 0.375f, -1.2f}, TurnedY(28.0f))
        .ShadowRadius = 0.75f;
    Place(scene, "Ball", Mesh::Icosphere(0.45f, 1, {0.93f, 0.42f, 0.38f, 1.0f}), lit, {0.95f, 0.45f, -0.9f})
        .ShadowRadius = 0.6f;
    Place(scene, "Pine", Mesh::Cone(0.5f, 1.3f, 7, {0.20f, 0.55f, 0.30f, 1.0f}), lit, {-0.8f, 0.65f, 0.9f})
        .ShadowRadius = 0.6f;

    Place(scene, "Lamp", Mesh::Cylinder(0.09f, 0.9f, 8, {0.92f, 0.90f, 0.86f, 1.0f}), lit,
          {0.9f, 0.45f, 0.8f})
        .ShadowRadius = 0.35f;
    // The orb's lowest point is 1.08 - 0.2 = 0.88, slightly below the pole's top at 0.9, so the
    // two join.
    Place(scene, "Glow", Mesh::Icosphere(0.2f, 1, {1.0f, 0.84f, 0.30f, 1.0f}),
          std::make_shared<Material>(glm::vec4(1.0f), false), {0.9f, 1.08f, 0.8f});

    // Glass shapes, one partly in front of the other.
    Place(scene, "Crystal", Mesh::Icosphere(0.5f, 0, {0.45f, 0.90f, 1.0f, 1.0f}),
          std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), true, true), {-0.25f, 0.6f, 2.2f});
    // At z 1.6 against 2.2 this box is nearer the camera than the crystal, and their x ranges
    // overlap from about 0 to 0.25.
    Place(scene, "Jelly", Mesh::Box({0.7f, 0.7f, 0.7f}, {1.0f, 0.45f, 0.75f, 1.0f}),
          std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), true, true), {0.45f, 0.35f, 1.6f},
          TurnedY(-20.0f));
}

void Build(Platform::Scene& scene) {
    BuildCamera(scene);
    BuildMeshes(scene);
}

void BuildWhole(Platform::Scene& scene) {
    Build(scene);
    ReferenceInterface::Build(scene);
    // The panel lets the island show through it, and the burst rises where no widget covers it.
    if (Platform::GameObject* panel = scene.Find("Panel")) {
        // Same colour as in ReferenceInterface::Build, with alpha 0.8 instead of 1. The panel is
        // found by name, so renaming it there would leave it opaque without an error.
        panel->GetComponent<Platform::Ui::Image>()->SetColour({0.98f, 0.95f, 0.86f, 0.8f});
    }
    // Moving the root after Play is early enough, as no frame has been stepped yet. z = -2.6 is
    // the near edge of the grass, half of its 5.2 depth.
    ReferenceInterface::BuildParticleBurst(scene).SetPosition({0.2f, 0.6f, -2.6f});
}

} // namespace GroveTests::ReferenceScene
