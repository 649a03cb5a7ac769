#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Backends/Sdl/SdlBackendOptions.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/HostOptions.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameAssets.h"
#include "Tests/Scenes/GameOnTheWindow.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using GameOnTheWindow::SteppedClock;

// Pixels that differ within `box` (x0, y0, x1, y1): around the burst, away from the read-outs and
// the labels of other trees, which change on their own.
int DifferingPixels(const Platform::Texture2D& a, const Platform::Texture2D& b, const glm::ivec4& box) {
    int differing = 0;
    for (int y = box.y; y < box.w; ++y) {
        for (int x = box.x; x < box.z; ++x) {
            const glm::ivec4 difference =
                glm::abs(glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y)));
            if (difference.x + difference.y + difference.z > 30) {
                ++differing;
            }
        }
    }
    return differing;
}

void Keep(const Platform::Texture2D& picture, const std::string& name) {
    std::filesystem::create_directories(GroveTests::PictureOutputFolder());
    Platform::PngWriter::Write(std::filesystem::path(GroveTests::PictureOutputFolder()) / (name + ".png"),
                               picture.Width(), picture.Height(), picture.Pixels());
}

// A merge burst and a planting puff on the board, drawn by the real renderer and kept as
// BoardEffects.png among the test pictures to look at: both show while they play, and the
// merge burst is the bigger of the two.
TEST(BoardEffectsPicture, BurstsShowOnTheBoardWhileTheyPlay) {
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    SteppedClock& clock = game.Clock;
    const Platform::Texture2D before = host.LastFrame();

    ParticleEffects& effects = ParticleEffects::Instance();
    effects.StartRoutine(effects.PlayMergeParticleEffect(S::IndexToPosition(12)));
    clock.Step(host, 6);
    const Platform::Texture2D merge = host.LastFrame();
    // Slot 12 lies at about (270, 480) in the 540 x 960 window; its neighbours' labels start 45
    // pixels to either side.
    const glm::ivec4 aroundSlot12{205, 380, 315, 560};
    const int mergePixels = DifferingPixels(before, merge, aroundSlot12);
    clock.Step(host, 60);
    effects.PlayAddTreeParticleEffect(S::IndexToPosition(12));
    clock.Step(host, 6);
    const Platform::Texture2D addTree = host.LastFrame();
    const int addTreePixels = DifferingPixels(before, addTree, aroundSlot12);
    Keep(merge, "BoardEffects");
    Keep(addTree, "BoardEffectsAddTree");
    Gold::ResetForTests();

    EXPECT_GT(addTreePixels, 100);
    EXPECT_GT(mergePixels, addTreePixels);
}

} // namespace
