// The game's main scene at 540 x 960 on this machine's GL (llvmpipe), as the window draws it: a
// board of 22 trees of every kind with their gold labels, the read-outs, the card's canvas, the
// steady game running between frames. Each frame ends with glFinish, so that it counts the GPU's
// time. Budget: 60 frames a second (16.7 ms) for the median frame, game logic included.
#include "Bench/Support/Budget.h"
#include "Platform/Core/Log.h"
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

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void MainSceneFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::DrawnMainScene scene(
        {0, 1, 2, -1, 3, 5, 6, 7, 9, -1, 10, 11, 12, 13, 14, 15, 16, 17, -1, 19, 20, 21, 22, 24, 25});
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

} // namespace
