// The reference scene at 540 x 960 drawn by the GL renderer on this machine's GL (llvmpipe), beside
// a bare GL draw of the same meshes with the same shaders in the same run (Bench/Support/
// BareSceneDraw): the median of the rounds' ratios is the budget (at most 1.3x), and the renderer's
// median frame at most 16.7 ms (60 frames a second).
#include "Bench/Support/BareSceneDraw.h"
#include "Bench/Support/BesideBareDraw.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/Median.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/ReferenceScene.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double RatioBudget = 1.3;
// 1000 / 60 is about 16.67 ms; it is compared with medians that have been turned from seconds into
// milliseconds.
constexpr double FrameBudgetMilliseconds = 1000.0 / 60.0;
// Handed to Iterations() and to the vectors' reserve(), so the two must agree for the loop to run
// without growing them. The count is even, so each side goes first in 60 of the 120 rounds.
constexpr int Rounds = 120;
// Shared by the renderer and the bare draw's target: with different sample counts the edges would
// differ and the times would not be comparable.
constexpr int Samples = 4;
constexpr glm::ivec2 Window = GroveTests::ReferenceScene::WindowSize;

template <class Body>
double SecondsOf(Body body) {
    // A GL context must be current. GL calls may return before their work is done, so the glFinish
    // belongs inside the measured span; it also leaves the queue empty, so that the next
    // measurement does not pay for this one.
    const Clock::time_point start = Clock::now();
    body();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReferenceSceneBesideBareDraw(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::OffscreenGlContext context(Window, 0);
    Platform::HeadlessPlayer player({.ScreenWidth = Window.x, .ScreenHeight = Window.y});
    player.Start();
    Platform::Camera& camera = GroveTests::ReferenceScene::BuildCamera(player.Scene());
    GroveTests::ReferenceScene::BuildMeshes(player.Scene());
    Platform::GlRenderer renderer({.Samples = Samples});
    BareSceneDraw bare(player.Scene(), camera, Window, renderer.Samples(), false);
    BesideBareDraw result;
    if (RunBesideBareDraw(state, renderer, player.Scene(), Window, bare, RatioBudget, true,
                          "the reference scene", result)) {
        CheckTime(state, result.RendererMilliseconds, FrameBudgetMilliseconds,
                  "a frame of the reference scene", "ms");
    }
}

// Manual time makes the framework report what SetIterationTime() was given, the renderer's frame,
// and not the bare draw that shares the loop.
BENCHMARK(ReferenceSceneBesideBareDraw)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole reference scene, with the interface over it and a particle burst in the middle of its
// life: what a frame of the game draws besides the meshes. At most 16.7 ms (60 frames a second).
void WholeReferenceScene(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::OffscreenGlContext context(Window, 0);
    Platform::HeadlessPlayer player({.ScreenWidth = Window.x, .ScreenHeight = Window.y});
    player.Start();
    GroveTests::ReferenceScene::BuildWhole(player.Scene());
    // Twelve frames are run before the measuring and none during it, so each timed frame draws the
    // same moment of the scene.
    player.Step(12);
    Platform::GlRenderer renderer({.Samples = Samples});
    for (int warm = 0; warm < 3; ++warm) {
        renderer.Render(player.Scene(), Window);
    }
    glFinish();
    std::vector<double> frames;
    frames.reserve(Rounds);
    for (auto _ : state) {
        const double seconds = SecondsOf([&] { renderer.Render(player.Scene(), Window); });
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    // The median keeps a few frames disturbed by other work on the machine from deciding the
    // budget.
    const double frameMs = Median(frames) * 1e3;
    state.counters["frame_ms"] = frameMs;
    state.counters["draw_calls"] = renderer.LastFrameStats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastFrameStats().Triangles);
    CheckTime(state, frameMs, FrameBudgetMilliseconds, "a frame of the whole reference scene", "ms");
}

BENCHMARK(WholeReferenceScene)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
