#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Source/SC/S.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Levels = 26;
// The phone-sized window the rule is judged in.
constexpr int WindowWidth = 540, WindowHeight = 960;
// Less than a quarter of a pixel is no difference the rasteriser can show.
constexpr float UnseenHeight = 0.25f;
// The first run's two saplings must be easy to see on a phone.
constexpr float LeastSproutHeight = 28.0f;
// A step up in size that a player sees at a glance, reached within every few levels: the tree's
// linear size (the square root of its silhouette's area) grows by a tenth, a fifth more area.
constexpr int StepLevels = 4;
constexpr float GlanceGrowth = 1.1f;
// The four magical trees at the top cover at least a third more than the last of the giants, and
// the world tree five times the sprout.
constexpr int FirstTopLevel = 22, LastGiant = 17;
constexpr float TopOverGiants = 1.15f, WorldTreeOverSprout = 2.24f;

using Triangle = std::array<glm::vec3, 3>;

// A tree as the board camera sees it, in pixels of the 540 x 960 window.
struct OnScreen {
    float Height = 0.0f;
    // The pixels its silhouette covers: its footprint on the screen.
    float Area = 0.0f;

    float Size() const { return std::sqrt(Area); }
};

std::string TwoDigits(int level) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}

// Every renderer's triangles in the template's own space.
std::vector<Triangle> TrianglesOf(const Platform::GameObject& root) {
    std::vector<Platform::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    std::vector<Triangle> triangles;
    for (const Platform::MeshRenderer* renderer : renderers) {
        if (renderer->Mesh == nullptr) {
            continue;
        }
        const glm::mat4 toModel = renderer->GameObject().LocalToWorld();
        const auto vertices = renderer->Mesh->Vertices();
        const auto indices = renderer->Mesh->Indices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle triangle;
            for (std::size_t corner = 0; corner < 3; ++corner) {
                triangle[corner] =
                    glm::vec3(toModel * glm::vec4(vertices[indices[i + corner]].Position, 1.0f));
            }
            triangles.push_back(triangle);
        }
    }
    return triangles;
}

float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Covers(const std::array<glm::vec2, 3>& t, const glm::vec2& p) {
    const float ab = Cross(t[0], t[1], p), bc = Cross(t[1], t[2], p), ca = Cross(t[2], t[0], p);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The tree standing on `ground`, projected through the camera and filled pixel by pixel (at the
// pixels' centres), as the rasteriser would.
OnScreen Project(const Platform::Camera& camera, const std::vector<Triangle>& model,
                 const glm::vec3& ground) {
    const float toWindow = static_cast<float>(WindowHeight) / static_cast<float>(camera.PixelSize().y);
    std::vector<std::array<glm::vec2, 3>> flat;
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Triangle& triangle : model) {
        std::array<glm::vec2, 3> corners;
        for (std::size_t i = 0; i < 3; ++i) {
            corners[i] = glm::vec2(camera.WorldToScreenPoint(ground + triangle[i])) * toWindow;
            low = glm::min(low, corners[i]);
            high = glm::max(high, corners[i]);
        }
        flat.push_back(corners);
    }
    const glm::ivec2 origin(glm::floor(low)), end(glm::ceil(high));
    const int columns = end.x - origin.x;
    std::vector<bool> covered(static_cast<std::size_t>(columns * (end.y - origin.y)), false);
    for (const auto& t : flat) {
        const glm::ivec2 from(glm::floor(glm::min(glm::min(t[0], t[1]), t[2])));
        const glm::ivec2 to(glm::ceil(glm::max(glm::max(t[0], t[1]), t[2])));
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const std::size_t at = static_cast<std::size_t>((y - origin.y) * columns + (x - origin.x));
                if (!covered[at] && Covers(t, glm::vec2(x, y) + 0.5f)) {
                    covered[at] = true;
                }
            }
        }
    }
    OnScreen seen;
    seen.Height = high.y - low.y;
    seen.Area = static_cast<float>(std::count(covered.begin(), covered.end(), true));
    return seen;
}

// The game's own scene in the phone-sized window, its camera framed for it, and every level's model
// as the catalogue loads it.
class TreeLadderOnScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        _game = std::make_unique<GameScene>(*_store);
        _game->Start();
        _game->Scene().Screen().SetSize(WindowWidth, WindowHeight);
        _game->Step(1);
        _camera = _game->Scene().FindObjectOfType<Platform::Camera>();
        ASSERT_NE(_camera, nullptr);
        ASSERT_EQ(_camera->PixelSize(), glm::ivec2(405, 720)) << "the window's picture, rendered lower";
        for (int level = 0; level < Levels; ++level) {
            const auto model =
                _game->Assets().Load<Platform::Template>("TreePrefabs/PrefabTree_" + TwoDigits(level));
            ASSERT_NE(model, nullptr) << _game->Assets().LastError();
            _models.push_back(TrianglesOf(model->Root()));
        }
    }

    std::vector<OnScreen> LadderOn(int slot) const {
        std::vector<OnScreen> ladder;
        for (const auto& model : _models) {
            ladder.push_back(Project(*_camera, model, S::IndexToPosition(slot)));
        }
        return ladder;
    }

    std::unique_ptr<GameScene> _game;
    const Platform::Camera* _camera = nullptr;
    std::vector<std::vector<Triangle>> _models;
};

// The far row shows trees smallest, the near row largest: the rule holds on both and in between.
constexpr std::array<int, 3> JudgedSlots{4, 12, 20};

TEST_F(TreeLadderOnScreenTest, NoLevelLooksSmallerThanTheOneBelowIt) {
    for (const int slot : JudgedSlots) {
        const std::vector<OnScreen> ladder = LadderOn(slot);
        for (int level = 1; level < Levels; ++level) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", level " + std::to_string(level));
            const OnScreen& seen = ladder[static_cast<std::size_t>(level)];
            const OnScreen& below = ladder[static_cast<std::size_t>(level - 1)];
            EXPECT_GE(seen.Height, below.Height - UnseenHeight) << "shorter on screen than the level below";
            EXPECT_GE(seen.Area, below.Area) << "covers less of the screen than the level below";
        }
    }
}

TEST_F(TreeLadderOnScreenTest, EveryFewLevelsTheTreeIsVisiblyGrander) {
    for (const int slot : JudgedSlots) {
        const std::vector<OnScreen> ladder = LadderOn(slot);
        for (int level = StepLevels; level < Levels; ++level) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", level " + std::to_string(level));
            EXPECT_GE(ladder[static_cast<std::size_t>(level)].Size(),
                      GlanceGrowth * ladder[static_cast<std::size_t>(level - StepLevels)].Size());
        }
    }
}

TEST_F(TreeLadderOnScreenTest, TheTopLevelsStandApartFromTheGiants) {
    for (const int slot : JudgedSlots) {
        const std::vector<OnScreen> ladder = LadderOn(slot);
        for (int level = FirstTopLevel; level < Levels; ++level) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", level " + std::to_string(level));
            EXPECT_GE(ladder[static_cast<std::size_t>(level)].Size(),
                      TopOverGiants * ladder[static_cast<std::size_t>(LastGiant)].Size());
        }
        EXPECT_GE(ladder.back().Size(), WorldTreeOverSprout * ladder.front().Size()) << "slot " << slot;
    }
}

// Wherever it is planted, even in the far row.
TEST_F(TreeLadderOnScreenTest, TheSproutStandsTallEnoughToSeeOnEverySlot) {
    for (int slot = 0; slot < 25; ++slot) {
        EXPECT_GE(Project(*_camera, _models.front(), S::IndexToPosition(slot)).Height, LeastSproutHeight)
            << "slot " << slot;
    }
}

} // namespace
