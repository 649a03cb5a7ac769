#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Source/Action/TreeData.h"
#include "Tools/TreeModels/TreeAssetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MostTriangles = 400;
constexpr float MostCanopyRadius = 0.45f;
// The models' own heights: each is stretched until the board's camera sees it grow up the ladder
// (the scene test TreeLadderOnScreen holds that), so a squat tree may stand lower than a slender
// one below it, but none is a speck or a tower.
constexpr float LowestTree = 0.3f, TallestTree = 1.3f;
// Two neighbours' outlines differ by at least this much somewhere (in units of width at one
// height): more than a copy of the level below grown by one step.
constexpr float LeastOutlineChange = 0.05f;

// The outline of a tree as the widest reach from its axis in each of a stack of height bands,
// heights taken relative to the tree's own: what sets a silhouette apart, whichever way it turns.
constexpr int OutlineBands = 10;
using Outline = std::array<float, OutlineBands>;

// What the ladder test needs to know of one model, gathered over all its parts. The defaults
// describe a model with nothing in it, and the flags are only ever raised by a renderer that has
// both mesh and material.
struct TreeShape {
    std::size_t Triangles = 0;
    // Low starts far above and High far below any real corner, so the first corner replaces both.
    // Without triangles they stay inverted and the height comes out negative, which fails the
    // lowest-height check.
    glm::vec3 Low{1e9f};
    glm::vec3 High{-1e9f};
    Outline Reach{};
    // Set by the renderer on the root object alone, so it stays false when the root has none.
    bool LitBody = false;
    // The body's blob shadow, and whether any other part casts one too.
    float Shadow = 0.0f;
    bool ShadowsElsewhere = false;
    bool Glows = false;
    bool SeeThrough = false;
};

// The search fills a vector of mutable pointers, which is then copied into one of const pointers.
// They point into the template, so it must outlive the result.
std::vector<const Platform::MeshRenderer*> RenderersOf(const Platform::GameObject& root) {
    std::vector<Platform::MeshRenderer*> found;
    root.GetComponentsInChildren(found, true);
    return {found.begin(), found.end()};
}

// The triangles of every renderer of the template in the template's space.
std::vector<std::array<glm::vec3, 3>> TrianglesOf(const Platform::GameObject& root) {
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (const Platform::MeshRenderer* renderer : RenderersOf(root)) {
        // Measure has already reported the missing mesh, so it is passed over quietly here.
        if (renderer->Mesh == nullptr) {
            continue;
        }
        // Parts may sit on child objects with their own placement. This matrix brings them all
        // into one space, so that their extents can be compared.
        const glm::mat4 toModel = renderer->GameObject().LocalToWorld();
        const auto vertices = renderer->Mesh->Vertices();
        const auto indices = renderer->Mesh->Indices();
        // Written as i + 2 < size because size - 2 would wrap round for an empty, unsigned size.
        // An incomplete last triple is left out.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::array<glm::vec3, 3> triangle;
            for (std::size_t corner = 0; corner < 3; ++corner) {
                triangle[corner] =
                    glm::vec3(toModel * glm::vec4(vertices[indices[i + corner]].Position, 1.0f));
            }
            triangles.push_back(triangle);
        }
    }
    return triangles;
}

// Points spread over each triangle, so that a large face reaches the bands it crosses.
Outline OutlineOf(const std::vector<std::array<glm::vec3, 3>>& triangles, float base, float height) {
    // Six steps along two edges give 7 + 6 + ... + 1 = 28 points a triangle, its three corners
    // among them.
    constexpr int steps = 6;
    Outline reach{};
    for (const auto& [a, b, c] : triangles) {
        for (int i = 0; i <= steps; ++i) {
            // Keeping i + j within steps keeps u + v at most 1, so no point falls outside the
            // triangle.
            for (int j = 0; i + j <= steps; ++j) {
                const float u = static_cast<float>(i) / steps, v = static_cast<float>(j) / steps;
                const glm::vec3 point = a + u * (b - a) + v * (c - a);
                // With base 0 and height 0.5, a point at 0.26 gives 5.2 and lands in band 5. The
                // very top gives 10, one past the end, and the clamp puts it in band 9.
                const int band = std::clamp(static_cast<int>((point.y - base) / height * OutlineBands), 0,
                                            OutlineBands - 1);
                float& widest = reach[static_cast<std::size_t>(band)];
                widest = std::max(widest, glm::length(glm::vec2(point.x, point.z)));
            }
        }
    }
    return reach;
}

// Reads materials and shadows renderer by renderer first, then the extents from the transformed
// triangles, and the outline last because it needs the finished extents. Problems are reported
// with EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns a value.
TreeShape Measure(const Platform::GameObject& root) {
    TreeShape shape;
    for (const Platform::MeshRenderer* renderer : RenderersOf(root)) {
        EXPECT_NE(renderer->Mesh, nullptr) << renderer->GameObject().Path();
        EXPECT_NE(renderer->Material, nullptr) << renderer->GameObject().Path();
        if (renderer->Mesh == nullptr || renderer->Material == nullptr) {
            continue;
        }
        shape.Triangles += renderer->Mesh->TriangleCount();
        const Platform::Material& material = *renderer->Material;
        // Comparing addresses tells the body, drawn by the template's root object, from the parts
        // below it.
        if (&renderer->GameObject() == &root) {
            shape.LitBody = material.Lit && !material.Transparent;
            shape.Shadow = renderer->ShadowRadius;
        } else {
            shape.ShadowsElsewhere = shape.ShadowsElsewhere || renderer->ShadowRadius > 0.0f;
        }
        shape.Glows = shape.Glows || !material.Lit;
        shape.SeeThrough = shape.SeeThrough || material.Transparent;
    }
    const auto triangles = TrianglesOf(root);
    for (const auto& triangle : triangles) {
        for (const glm::vec3& corner : triangle) {
            shape.Low = glm::min(shape.Low, corner);
            shape.High = glm::max(shape.High, corner);
        }
    }
    shape.Reach = OutlineOf(triangles, shape.Low.y, shape.High.y - shape.Low.y);
    return shape;
}

// Takes the largest gap in a single band, not a sum, so small differences spread over the whole
// height do not add up to a new silhouette. Reaches of 0.20 and 0.26 in one band give 0.06, enough
// to pass.
float OutlineChange(const Outline& a, const Outline& b) {
    float most = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        most = std::max(most, std::abs(a[i] - b[i]));
    }
    return most;
}

// Matches the numbers in the asset names: 7 becomes "07" and 12 stays "12".
std::string TwoDigits(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}

// The models name component types, so these must be registered before a loader reads a template.
std::shared_ptr<Platform::ComponentRegistry> GameRegistry() {
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    MainScene::RegisterTypes(*registry);
    return registry;
}

// Binary mode keeps line endings as they are on disk, which a byte-for-byte comparison needs. A
// file that cannot be opened yields an empty string, so the caller checks first that it exists.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one level is expected to look like. The species only labels failures.
struct Rung {
    int Level;
    const char* Species;
    // Glowing parts are unlit; see-through ones are transparent.
    bool Glows;
    bool SeeThrough;
};

// The shipped models, loaded as the game loads them: each one within its slot and its budget, with an
// outline of its own, and glowing only where the ladder's magic is.
TEST(TreeModelLadder, EveryLevelStaysWithinItsSlotAndBudgetWithAnOutlineOfItsOwn) {
    const std::array<Rung, 26> ladder{{
        {0, "sprout", false, false},         {1, "seedling", false, false},
        {2, "sapling", false, false},        {3, "bush", false, false},
        {4, "young tree", false, false},     {5, "birch", false, false},
        {6, "apple", false, false},          {7, "cherry", false, false},
        {8, "willow", false, false},         {9, "pine", false, false},
        {10, "maple", false, false},         {11, "oak", false, false},
        {12, "cedar", false, false},         {13, "cypress", false, false},
        {14, "baobab", false, false},        {15, "giant sequoia", false, false},
        {16, "silver willow", false, false}, {17, "golden oak", false, false},
        {18, "crystal", true, true},         {19, "rainbow", false, false},
        {20, "cloud", false, false},         {21, "star", true, false},
        {22, "spirit", true, true},          {23, "elder", false, false},
        {24, "ancient", false, false},       {25, "world tree", true, false},
    }};
    Platform::AssetLoader assets(GROVE_ASSETS, GameRegistry(), Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::LogCapture log;
    TreeShape below;
    for (const Rung& rung : ladder) {
        const std::string path = "TreePrefabs/PrefabTree_" + TwoDigits(rung.Level);
        SCOPED_TRACE(path + " (" + rung.Species + ")");
        const std::shared_ptr<Platform::Template> model = assets.Load<Platform::Template>(path);
        ASSERT_NE(model, nullptr) << assets.LastError();
        const TreeShape shape = Measure(model->Root());
        const float height = shape.High.y - shape.Low.y;

        EXPECT_GT(shape.Triangles, 0u);
        EXPECT_LE(shape.Triangles, MostTriangles);
        EXPECT_NEAR(shape.Low.y, 0.0f, 0.002f) << "a tree stands on its origin";
        EXPECT_GE(height, LowestTree);
        EXPECT_LE(height, TallestTree);
        for (const float reach : {-shape.Low.x, shape.High.x, -shape.Low.z, shape.High.z}) {
            EXPECT_LE(reach, MostCanopyRadius) << "neighbours would overlap";
        }
        EXPECT_TRUE(shape.LitBody) << "the template's own renderer draws the lit, opaque body";
        EXPECT_GT(shape.Shadow, 0.0f) << "a tree casts a blob shadow";
        EXPECT_LE(shape.Shadow, MostCanopyRadius) << "a shadow spills onto the neighbours' slots";
        EXPECT_FALSE(shape.ShadowsElsewhere) << "one shadow a tree";
        EXPECT_EQ(shape.Glows, rung.Glows);
        EXPECT_EQ(shape.SeeThrough, rung.SeeThrough);
        if (rung.Level > 0) {
            EXPECT_GE(OutlineChange(shape.Reach, below.Reach), LeastOutlineChange)
                << "the same silhouette as the level below";
        }
        below = shape;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// The catalogue finds every level's model through its own naming rule.
TEST(TreeModelLadder, EveryCatalogueEntryFindsItsModel) {
    Platform::AssetLoader assets(GROVE_ASSETS, GameRegistry(), Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::LogCapture log;
    const std::vector<std::shared_ptr<TreeData>> catalogue = assets.LoadAll<TreeData>("TreeSos");
    ASSERT_EQ(catalogue.size(), 26u) << assets.LastError();
    for (const std::shared_ptr<TreeData>& entry : catalogue) {
        SCOPED_TRACE(entry->Path());
        // An assertion rather than an expectation, because the next line dereferences the model.
        ASSERT_NE(entry->TreePrefab, nullptr);
        EXPECT_EQ(entry->TreePrefab->Path(), "TreePrefabs/PrefabTree_" + TwoDigits(entry->Level));
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// `make assets` writes what is committed, byte for byte, and nothing stale lingers beside it.
TEST(TreeModelLadder, CommittedFilesAreTheGeneratorsOutput) {
    const std::filesystem::path root(GROVE_ASSETS);
    // Maps each path relative to the asset root to the full text the file should have.
    const std::map<std::string, std::string> generated = TreeModels::TreeAssetFiles::All();
    for (const auto& [relative, text] : generated) {
        SCOPED_TRACE(relative);
        ASSERT_TRUE(std::filesystem::is_regular_file(root / relative)) << "run make assets";
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files.
        EXPECT_TRUE(FileText(root / relative) == text)
            << "differs from the generator's output: run make assets";
    }
    // The other direction: a file left behind by an earlier run matches nothing in the map, which
    // the loop above cannot notice.
    for (const std::string& folder : TreeModels::TreeAssetFiles::OwnedFolders()) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            // Rebuilt with a forward slash to have the same form as the map's keys.
            const std::string relative = folder + "/" + entry.path().filename().string();
            EXPECT_TRUE(generated.contains(relative)) << relative << " is not made by the generator";
        }
    }
}

} // namespace
