#include "Tools/TreeModels/TreePortrait.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tools/TreeModels/BoardSun.h"
#include "Tools/TreeModels/TreeAssetFiles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace TreeModels {

namespace {

// The board's camera looks down at 50 degrees; a longer lens than its own keeps a lone tree from
// looking distorted when the camera comes close enough to fill the picture with it.
constexpr float CameraPitch = 50.0f;
constexpr float FieldOfView = 24.0f;
// Around the shadow's rim, so that the soft edge is not cut short.
constexpr int ShadowRimPoints = 24;

glm::quat CameraRotation() {
    return glm::angleAxis(glm::radians(CameraPitch), glm::vec3(1.0f, 0.0f, 0.0f));
}

// Every vertex of the tree in world space, and its blob shadow's rim on the ground.
std::vector<glm::vec3> OutlinePoints(const Platform::GameObject& tree) {
    std::vector<Platform::MeshRenderer*> renderers;
    tree.GetComponentsInChildren(renderers, true);
    std::vector<glm::vec3> points;
    for (const Platform::MeshRenderer* renderer : renderers) {
        if (renderer->Mesh != nullptr) {
            const glm::mat4 toWorld = renderer->GameObject().LocalToWorld();
            for (const Platform::MeshVertex& vertex : renderer->Mesh->Vertices()) {
                points.emplace_back(toWorld * glm::vec4(vertex.Position, 1.0f));
            }
        }
        if (renderer->ShadowRadius > 0.0f) {
            const glm::vec3 centre = renderer->GameObject().Position();
            for (int i = 0; i < ShadowRimPoints; ++i) {
                const float angle =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / ShadowRimPoints;
                points.push_back({centre.x + renderer->ShadowRadius * std::cos(angle), 0.0f,
                                  centre.z + renderer->ShadowRadius * std::sin(angle)});
            }
        }
    }
    if (points.empty()) {
        throw std::runtime_error("a tree template without meshes: " + tree.Name());
    }
    return points;
}

struct Framing {
    glm::vec3 Aim{0.0f};
    float Distance = 3.0f;
};

// The outline's extent in the picture, as tangents of the angle off the view axis.
struct Extent {
    glm::vec2 Low{1e9f};
    glm::vec2 High{-1e9f};
};

Extent ExtentSeenFrom(const std::vector<glm::vec3>& points, const Framing& framing) {
    const glm::quat rotation = CameraRotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 eye = framing.Aim - forward * framing.Distance;
    Extent extent;
    for (const glm::vec3& point : points) {
        const glm::vec3 offset = point - eye;
        const float depth = glm::dot(offset, forward);
        const glm::vec2 seen(glm::dot(offset, right) / depth, glm::dot(offset, up) / depth);
        extent.Low = glm::min(extent.Low, seen);
        extent.High = glm::max(extent.High, seen);
    }
    return extent;
}

// Moves the aim onto the outline's middle and the camera to the distance at which the outline's
// larger side spans `fill` of the picture. Perspective makes each step depend on the last; a few
// rounds settle it well under a pixel.
Framing FrameOutline(const std::vector<glm::vec3>& points, float fill) {
    const glm::quat rotation = CameraRotation();
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    Framing framing{(low + high) * 0.5f, 3.0f};
    const float halfView = std::tan(glm::radians(FieldOfView) * 0.5f);
    for (int round = 0; round < 40; ++round) {
        const Extent extent = ExtentSeenFrom(points, framing);
        const glm::vec2 middle = (extent.Low + extent.High) * 0.5f;
        const glm::vec2 half = (extent.High - extent.Low) * 0.5f;
        framing.Aim += (right * middle.x + up * middle.y) * framing.Distance;
        framing.Distance *= std::max(half.x, half.y) / (halfView * fill);
    }
    return framing;
}

Platform::Camera& AddCamera(Platform::Scene& scene, std::shared_ptr<Platform::RenderTexture> target) {
    Platform::GameObject& object = scene.CreateObject("Camera");
    object.SetRotation(CameraRotation());
    auto& camera = object.AddComponent<Platform::Camera>();
    camera.SetFieldOfView(FieldOfView);
    camera.SetBackground(glm::vec4(0.0f));
    camera.SetTarget(std::move(target));
    return camera;
}

void PlaceCamera(Platform::Camera& camera, const Framing& framing) {
    const glm::vec3 forward = CameraRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    camera.GameObject().SetPosition(framing.Aim - forward * framing.Distance);
    camera.SetClipping(framing.Distance * 0.25f, framing.Distance * 4.0f);
}

// Blending over the transparent background leaves colour premultiplied by coverage at every edge;
// sprites are stored straight, so divide it out (a fully clear pixel keeps black).
void Unpremultiply(Platform::Texture2D& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            glm::u8vec4 pixel = picture.GetPixel(x, y);
            if (pixel.w == 0 || pixel.w == 255) {
                continue;
            }
            for (int channel = 0; channel < 3; ++channel) {
                const int straight = (pixel[channel] * 255 + pixel.w / 2) / pixel.w;
                pixel[channel] = static_cast<std::uint8_t>(std::min(straight, 255));
            }
            picture.SetPixel(x, y, pixel);
        }
    }
}

// The context's own size: pictures of every size are drawn into render textures of their own.
constexpr int ContextSide = 256;
constexpr int Samples = 4;

} // namespace

struct TreePortrait::Stage {
    explicit Stage(const std::filesystem::path& assets)
        : Context({ContextSide, ContextSide}, Samples), Registry(MakeRegistry()),
          Loader(assets, Registry, Platform::AssetLoader::DecodeMode::HeaderOnly),
          Player(Platform::HeadlessOptions{.ScreenWidth = ContextSide, .ScreenHeight = ContextSide}) {}

    static std::shared_ptr<Platform::ComponentRegistry> MakeRegistry() {
        auto registry = std::make_shared<Platform::ComponentRegistry>();
        Platform::RegisterRenderTypes(*registry);
        return registry;
    }

    std::shared_ptr<Platform::RenderTexture> TargetOf(int side) {
        auto& target = Targets[side];
        if (target == nullptr) {
            target = std::make_shared<Platform::RenderTexture>(side, side, 24);
        }
        return target;
    }

    GroveTests::OffscreenGlContext Context;
    std::shared_ptr<Platform::ComponentRegistry> Registry;
    Platform::AssetLoader Loader;
    Platform::HeadlessPlayer Player;
    Platform::Camera* TheCamera = nullptr;
    std::unique_ptr<Platform::GlRenderer> Renderer;
    std::map<int, std::shared_ptr<Platform::RenderTexture>> Targets;
};

TreePortrait::TreePortrait(const std::filesystem::path& assets) : _stage(std::make_unique<Stage>(assets)) {
    _stage->Player.Start();
    Platform::Scene& scene = _stage->Player.Scene();
    _stage->TheCamera = &AddCamera(scene, _stage->TargetOf(ContextSide));
    BoardSun::Add(scene);
    _stage->Renderer = std::make_unique<Platform::GlRenderer>(Platform::GlRenderer::Settings{Samples});
}

TreePortrait::~TreePortrait() = default;

Platform::Texture2D TreePortrait::Draw(int level, int side, float fill) {
    const std::string name = TreeAssetFiles::TemplateName(level);
    const std::shared_ptr<Platform::Template> model =
        _stage->Loader.Load<Platform::Template>("TreePrefabs/" + name);
    if (model == nullptr) {
        throw std::runtime_error("cannot load TreePrefabs/" + name + ": " + _stage->Loader.LastError());
    }
    Platform::Camera& camera = *_stage->TheCamera;
    const std::shared_ptr<Platform::RenderTexture> target = _stage->TargetOf(side);
    camera.SetTarget(target);
    Platform::GameObject& tree = _stage->Player.Scene().Instantiate(model->Root());
    PlaceCamera(camera, FrameOutline(OutlinePoints(tree), fill));
    _stage->Renderer->RenderCamera(camera);
    Platform::Texture2D picture(side, side);
    picture.ReadPixels(target->Surface(), {0, 0, side, side});
    Unpremultiply(picture);
    tree.SetActive(false);
    return picture;
}

} // namespace TreeModels
