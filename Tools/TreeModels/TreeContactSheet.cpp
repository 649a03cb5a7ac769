/*
 * Draws the tree templates one after another in an offscreen window and joins the pictures into
 * one PNG. Write() builds a single scene with camera, sun and ground, then for each level loads
 * the template, adds it, renders, copies the pixels into the sheet and hides the tree again. The
 * camera stays put, so sizes can be compared between tiles. The templates must already be on disk,
 * and the PNG is written only after the last level.
 */
#include "Tools/TreeModels/TreeContactSheet.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tools/TreeModels/BoardSun.h"
#include "Tools/TreeModels/TreeAssetFiles.h"
#include "Tools/TreeModels/TreeLadder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <stdexcept>
#include <vector>

namespace TreeModels {

namespace {

constexpr int Columns = 7;
constexpr glm::ivec2 Tile{200, 250};
// The board's camera looks down at about 50 degrees; from this distance a whole slot and the
// tallest tree fit in a tile.
constexpr float CameraPitch = 50.0f;
constexpr float CameraDistance = 3.6f;
constexpr float FieldOfView = 24.0f;
constexpr glm::vec3 Aim{0.0f, 0.55f, 0.0f};
// Serves as the camera's background and as the sheet's first fill, so empty tiles match the
// backdrop of the drawn ones.
constexpr glm::vec4 Sky{0.749f, 0.910f, 1.0f, 1.0f};
constexpr glm::vec4 Grass{0.486f, 0.776f, 0.353f, 1.0f};
constexpr glm::vec4 SlotPatch{0.42f, 0.70f, 0.30f, 1.0f};

void AddCamera(Platform::Scene& scene) {
    Platform::GameObject& object = scene.CreateObject("Camera");
    const glm::quat pitch = glm::angleAxis(glm::radians(CameraPitch), glm::vec3(1.0f, 0.0f, 0.0f));
    object.SetRotation(pitch);
    // Backs away from the aim along the view direction, the pitched +z axis: 50 degrees and 3.6
    // put the camera at about (0, 3.31, -2.31).
    object.SetPosition(Aim - pitch * glm::vec3(0.0f, 0.0f, CameraDistance));
    auto& camera = object.AddComponent<Platform::Camera>();
    camera.SetFieldOfView(FieldOfView);
    camera.SetClipping(0.5f, 10.0f);
    camera.SetBackground(Sky);
}

// The board's grass with one slot's darker patch.
void AddGround(Platform::Scene& scene) {
    const auto lit = std::make_shared<Platform::Material>(glm::vec4(1.0f));
    Platform::GameObject& grass = scene.CreateObject("Grass");
    // Half the box's thickness down, so that its top lies at y = 0, where the trees stand.
    grass.SetPosition({0.0f, -0.05f, 0.0f});
    auto& grassRenderer = grass.AddComponent<Platform::MeshRenderer>();
    grassRenderer.Mesh = Platform::Mesh::Box({8.0f, 0.1f, 8.0f}, Grass);
    grassRenderer.Material = lit;
    Platform::GameObject& slot = scene.CreateObject("Slot");
    // Lifted by half its height, the disc reaches from 0 to 0.002, so its top does not share a
    // plane with the grass.
    slot.SetPosition({0.0f, 0.001f, 0.0f});
    auto& slotRenderer = slot.AddComponent<Platform::MeshRenderer>();
    slotRenderer.Mesh = Platform::Mesh::Cylinder(0.42f, 0.002f, 14, SlotPatch);
    slotRenderer.Material = lit;
}

void CopyTile(const Platform::Texture2D& tile, int index, std::vector<std::uint8_t>& sheet, int sheetWidth) {
    // Row by row from the top left: with 7 columns, index 9 goes to column 2, row 1, so left is
    // 400 and top 250.
    const int left = (index % Columns) * Tile.x;
    const int top = (index / Columns) * Tile.y;
    for (int y = 0; y < Tile.y; ++y) {
        for (int x = 0; x < Tile.x; ++x) {
            const glm::u8vec4 pixel = tile.GetPixel(x, y);
            const std::size_t at = (static_cast<std::size_t>(top + y) * sheetWidth + (left + x)) * 4;
            sheet[at] = pixel.x;
            sheet[at + 1] = pixel.y;
            sheet[at + 2] = pixel.z;
            // Keeps the sheet opaque, whatever alpha the rendered tile holds.
            sheet[at + 3] = 255;
        }
    }
}

} // namespace

void TreeContactSheet::Write(const std::filesystem::path& assets, const std::filesystem::path& file) {
    // Comes first because the renderer needs a GL context; declared earlier, it also outlives the
    // renderer.
    GroveTests::OffscreenGlContext context(Tile, 4);
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    Platform::RegisterRenderTypes(*registry);
    Platform::AssetLoader loader(assets, registry, Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::HeadlessPlayer player(Platform::HeadlessOptions{.ScreenWidth = Tile.x, .ScreenHeight = Tile.y});
    player.Start();
    Platform::Scene& scene = player.Scene();
    AddCamera(scene);
    BoardSun::Add(scene);
    AddGround(scene);
    Platform::GlRenderer renderer(Platform::GlRenderer::Settings{4});

    // Rounded up: 26 levels in 7 columns give 32 / 7 = 4 rows, with two tiles left over.
    constexpr int rows = (TreeLadder::Levels + Columns - 1) / Columns;
    const int width = Columns * Tile.x;
    // Tiles past the last level stay sky.
    std::vector<std::uint8_t> sheet;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * rows * Tile.y; ++i) {
        for (const float channel : {Sky.x, Sky.y, Sky.z, 1.0f}) {
            sheet.push_back(static_cast<std::uint8_t>(channel * 255.0f + 0.5f));
        }
    }
    for (int level = 0; level < TreeLadder::Levels; ++level) {
        const std::string path = "TreePrefabs/" + TreeAssetFiles::TemplateName(level);
        const std::shared_ptr<Platform::Template> model = loader.Load<Platform::Template>(path);
        if (model == nullptr) {
            throw std::runtime_error("cannot load " + path + ": " + loader.LastError());
        }
        Platform::GameObject& tree = scene.Instantiate(model->Root());
        renderer.Render(scene, Tile);
        CopyTile(renderer.ReadWindow(Tile), level, sheet, width);
        // The trees all stay in the scene at the same spot, so one left active would show in the
        // later tiles too.
        tree.SetActive(false);
    }
    Platform::PngWriter::Write(file, width, rows * Tile.y, sheet);
}

} // namespace TreeModels
