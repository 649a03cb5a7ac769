// The game's main scene at 540 x 960 on this machine's GL (llvmpipe), as the window draws it: a
// board of 22 trees of every kind with their gold labels, the read-outs, the card's canvas, the
// steady game running between frames. Each frame ends with glFinish, so that it counts the GPU's
// time. Budget: 60 frames a second (16.7 ms) for the median frame, game logic included. Beside it,
// the same board standing still, drawn by the renderer and by a bare GL draw of the same meshes,
// blob shadows, gold labels and interface quads with the same shaders (Bench/Support/
// BareSceneDraw): the median of the rounds' ratios at most 1.3x.
#include "Bench/Support/BareSceneDraw.h"
#include "Bench/Support/BesideBareDraw.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/Median.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Tests/Support/DrawnMainScene.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetMilliseconds = 1000.0 / 60.0;
constexpr int Rounds = 120;

constexpr double RatioBudget = 1.3;
// 22 trees of every kind, three empty slots.
const std::vector<int> FullBoard{0,  1,  2,  -1, 3,  5,  6,  7,  9,  -1, 10, 11, 12,
                                 13, 14, 15, 16, 17, -1, 19, 20, 21, 22, 24, 25};

void MainSceneFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::DrawnMainScene scene(FullBoard);
    // Past the first labels' pops, so that every list and buffer has reached its size.
    scene.Step(120);
    for (int warm = 0; warm < 3; ++warm) {
        scene.Draw();
    }
    glFinish();
    std::vector<double> frames;
    frames.reserve(Rounds);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scene.Step(1);
        scene.Draw();
        glFinish();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double frameMs = Median(frames) * 1e3;
    state.counters["frame_ms"] = frameMs;
    state.counters["draw_calls"] = scene.Renderer().LastFrameStats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(scene.Renderer().LastFrameStats().Triangles);
    CheckTime(state, frameMs, FrameBudgetMilliseconds, "a frame of the main scene", "ms");
}

BENCHMARK(MainSceneFrame)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// The board's screen camera: the one that draws without a render texture of its own.
const Platform::Camera* ScreenCamera(Platform::Scene& scene) {
    for (const Platform::Camera* camera : scene.Enabled<Platform::Camera>()) {
        if (!camera->Target()) {
            return camera;
        }
    }
    return nullptr;
}

void MainSceneBesideBareDraw(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::DrawnMainScene scene(FullBoard);
    // Past the first labels' pops; from here the scene stands still, so both draw the same picture.
    scene.Step(120);
    const Platform::Camera* camera = ScreenCamera(scene.Scene());
    if (camera == nullptr) {
        state.SkipWithError("the main scene has no screen camera");
        return;
    }
    constexpr glm::ivec2 Window = GroveTests::DrawnMainScene::WindowSize;
    BareSceneDraw bare(scene.Scene(), *camera, Window, scene.Renderer().Samples(), true);
    BesideBareDraw result;
    // Counted, not budgeted: unlike the bare draw, the renderer uploads the frame's quads, and what
    // the driver allocates in those calls is not told apart from the renderer's own.
    RunBesideBareDraw(state, scene.Renderer(), scene.Scene(), Window, bare, RatioBudget, false,
                      "the main scene", result);
}

BENCHMARK(MainSceneBesideBareDraw)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
