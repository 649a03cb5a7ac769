#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Game.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Support/PictureComparison.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using GameOnTheWindow::SteppedClock;

// Around slot 12, the middle of the 540 x 960 window: the merged tree, its burst, the card's middle.
constexpr int CropLeft = 170;
constexpr int CropTop = 330;
constexpr int CropWidth = 200;
constexpr int CropHeight = 260;

// The frames after the merge that the sheet shows: the swell and the burst, the ring, the falling
// leaves, the new tree standing alone before the card, the card.
constexpr int SheetFrames[] = {1, 3, 6, 12, 20, 36};

void CopyCrop(const Platform::Texture2D& frame, Platform::Texture2D& sheet, int column) {
    for (int y = 0; y < CropHeight; ++y) {
        for (int x = 0; x < CropWidth; ++x) {
            sheet.SetPixel(column * CropWidth + x, y, frame.GetPixel(CropLeft + x, CropTop + y));
        }
    }
}

// Orange and red as a maple's leaves are, and nothing of the board's greens, the sky or the gold.
bool Maple(glm::u8vec4 pixel) {
    return pixel.x > 150 && pixel.x - pixel.y > 70 && pixel.x - pixel.z > 100;
}

// Maple-coloured pixels away from the tree itself, which stands over the slot's middle.
int BurstPixels(const Platform::Texture2D& frame) {
    int count = 0;
    for (int y = CropTop; y < CropTop + CropHeight; ++y) {
        for (int x = CropLeft; x < CropLeft + CropWidth; ++x) {
            const bool onTheTree = x > 235 && x < 305 && y > 395 && y < 495;
            if (!onTheTree && Maple(frame.GetPixel(x, y))) {
                ++count;
            }
        }
    }
    return count;
}

// The leaves' diameters in the window's pixels, as the board camera sees their discs.
std::vector<float> LeafDiameters(Platform::Scene& scene, int windowHeight) {
    const auto* camera = scene.FindObjectOfType<Platform::Camera>();
    std::vector<float> diameters;
    if (camera == nullptr) {
        return diameters;
    }
    const float toWindow = static_cast<float>(windowHeight) / static_cast<float>(camera->PixelSize().y);
    const glm::vec3 right = camera->GameObject().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    for (const auto& copy : ParticleEffects::Instance().GameObject().Children()) {
        const auto* leaves = copy->GetComponent<Platform::ParticleSystem>();
        if (copy->Position() != S::IndexToPosition(12) || leaves == nullptr) {
            continue;
        }
        for (const Platform::Particle& leaf : leaves->Particles()) {
            const glm::vec3 centre = leaves->WorldPosition(leaf);
            const glm::vec3 a = camera->WorldToScreenPoint(centre);
            const glm::vec3 b = camera->WorldToScreenPoint(centre + right * (leaf.Size * 0.46f));
            diameters.push_back(2.0f * glm::distance(glm::vec2(a), glm::vec2(b)) * toWindow);
        }
    }
    return diameters;
}

// A first merge into the maple (level 10) in the middle of the board, drawn by the real renderer
// at 540 x 960: a sheet of six moments (MergeFrames.png among the reference pictures). The burst
// is the maple's orange and red, its leaves big enough to see on a phone while they fly, and the
// card shows only once the merge has been seen.
TEST(MergeFramesPicture, AMergeSwellsBurstsInTheTreesColoursAndThenPopsTheCard) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD,
                     GameSceneTest::Record(GameSceneTest::Board({{11, 9}, {12, 9}}), 0, 0).ToJson());
    store->SetInt(C::KeyLastUnlockedTree, 9);
    GameOnTheWindow::StartedGame game(std::move(store));
    Platform::Host& host = *game.Host;
    SteppedClock& clock = game.Clock;
    clock.Step(host, 3);
    const int before = BurstPixels(host.LastFrame());

    Game::Instance().TreeViewMove.Invoke(11, 12);
    Platform::Texture2D sheet(CropWidth * static_cast<int>(std::size(SheetFrames)), CropHeight);
    std::vector<int> burstPixels;
    std::vector<float> diameters;
    int frame = 0;
    int column = 0;
    for (const int shown : SheetFrames) {
        while (frame < shown) {
            clock.Step(host, 1);
            ++frame;
            const Platform::Texture2D picture = host.LastFrame();
            ASSERT_EQ(picture.Height(), 960);
            burstPixels.push_back(BurstPixels(picture));
            if (frame >= 2 && frame <= 16) {
                const std::vector<float> now = LeafDiameters(host.Scene(), picture.Height());
                diameters.insert(diameters.end(), now.begin(), now.end());
            }
            if (frame == shown) {
                CopyCrop(picture, sheet, column++);
            }
        }
    }
    std::filesystem::create_directories(GroveTests::PictureOutputFolder());
    Platform::PngWriter::Write(std::filesystem::path(GroveTests::PictureOutputFolder()) / "MergeFrames.png",
                               sheet.Width(), sheet.Height(), sheet.Pixels());
    Gold::ResetForTests();
    EXPECT_TRUE(GroveTests::MatchesReference(sheet, "MergeFrames"));

    EXPECT_LT(before, 20) << "two pines: nothing orange before the merge";
    EXPECT_GT(*std::max_element(burstPixels.begin(), burstPixels.begin() + 8), 400)
        << "the maple's colours fly off the slot";
    ASSERT_FALSE(diameters.empty());
    std::sort(diameters.begin(), diameters.end());
    EXPECT_GE(diameters[diameters.size() / 10], 10.0f) << "even the smallest leaves are no specks";
    EXPECT_GE(diameters[diameters.size() / 2], 14.0f);
}

} // namespace
