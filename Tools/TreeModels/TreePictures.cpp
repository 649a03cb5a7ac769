#include "Tools/TreeModels/TreePictures.h"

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
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tools/TreeModels/BoardSun.h"
#include "Tools/TreeModels/TreeAssetFiles.h"
#include "Tools/TreeModels/TreeLadder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace TreeModels {

namespace {

// The board's camera looks down at 50 degrees; a longer lens than its own keeps a lone tree from
// looking distorted when the camera comes close enough to fill the picture with it.
constexpr float CameraPitch = 50.0f;
constexpr float FieldOfView = 24.0f;
// The share of the picture's side that a tree's outline (with its shadow) spans: the sprout's and
// the world tree's, the levels between in proportion.
constexpr float SproutFill = 0.66f;
constexpr float WorldTreeFill = 0.92f;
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

float FillOf(int level) {
    const float along = static_cast<float>(level) / static_cast<float>(TreeLadder::Levels - 1);
    return SproutFill + (WorldTreeFill - SproutFill) * along;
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

constexpr int SheetColumns = 7;
constexpr int SheetGap = 8;
constexpr glm::vec3 Cream{0.992f, 0.965f, 0.890f};

// Straight alpha laid over the cream: a colour left premultiplied would show as a dark fringe here.
void LayOnSheet(const Platform::Texture2D& picture, int index, Platform::Texture2D& sheet) {
    const int left = SheetGap + (index % SheetColumns) * (TreePictures::Side + SheetGap);
    const int top = SheetGap + (index / SheetColumns) * (TreePictures::Side + SheetGap);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const glm::vec4 pixel = glm::vec4(picture.GetPixel(x, y)) / 255.0f;
            const glm::vec3 over = glm::vec3(pixel) * pixel.w + Cream * (1.0f - pixel.w);
            sheet.SetPixel(left + x, top + y, glm::u8vec4(glm::vec4(over, 1.0f) * 255.0f + 0.5f));
        }
    }
}

Platform::Texture2D CreamSheet() {
    constexpr int rows = (TreeLadder::Levels + SheetColumns - 1) / SheetColumns;
    Platform::Texture2D sheet(SheetGap + SheetColumns * (TreePictures::Side + SheetGap),
                              SheetGap + rows * (TreePictures::Side + SheetGap));
    const glm::u8vec4 cream(glm::vec4(Cream, 1.0f) * 255.0f + 0.5f);
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x) {
            sheet.SetPixel(x, y, cream);
        }
    }
    return sheet;
}

} // namespace

void TreePictures::Write(const std::filesystem::path& assets, const std::filesystem::path& folder,
                         const std::filesystem::path& sheetFile) {
    GroveTests::OffscreenGlContext context({Side, Side}, 4);
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    Platform::RegisterRenderTypes(*registry);
    Platform::AssetLoader loader(assets, registry, Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::HeadlessPlayer player(Platform::HeadlessOptions{.ScreenWidth = Side, .ScreenHeight = Side});
    player.Start();
    Platform::Scene& scene = player.Scene();
    const auto target = std::make_shared<Platform::RenderTexture>(Side, Side, 24);
    Platform::Camera& camera = AddCamera(scene, target);
    BoardSun::Add(scene);
    Platform::GlRenderer renderer(Platform::GlRenderer::Settings{4});
    std::filesystem::create_directories(folder);
    Platform::Texture2D sheet = CreamSheet();

    for (int level = 0; level < TreeLadder::Levels; ++level) {
        const std::string name = TreeAssetFiles::TemplateName(level);
        const std::shared_ptr<Platform::Template> model =
            loader.Load<Platform::Template>("TreePrefabs/" + name);
        if (model == nullptr) {
            throw std::runtime_error("cannot load TreePrefabs/" + name + ": " + loader.LastError());
        }
        Platform::GameObject& tree = scene.Instantiate(model->Root());
        PlaceCamera(camera, FrameOutline(OutlinePoints(tree), FillOf(level)));
        renderer.RenderCamera(camera);
        Platform::Texture2D picture(Side, Side);
        picture.ReadPixels(target->Surface(), {0, 0, Side, Side});
        Unpremultiply(picture);
        picture.WritePng(folder / (name + ".png"));
        LayOnSheet(picture, level, sheet);
        tree.SetActive(false);
    }
    if (!sheetFile.empty()) {
        sheet.WritePng(sheetFile);
    }
}

} // namespace TreeModels
