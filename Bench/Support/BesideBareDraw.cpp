/*
 * Measures the renderer's cost by running it and the bare draw in pairs on the same scene. Both
 * are first drawn untimed, then compared by draws, triangles and pixels, and only a match goes on
 * to the timed rounds, since a ratio between different pictures would mean nothing. Each round
 * yields two times and one ratio, and adds to two allocation totals; these become counters before
 * the budgets are judged. A false result means the error is already set on the benchmark state.
 */
#include "Bench/Support/BesideBareDraw.h"

#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/BareSceneDraw.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/Median.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/GlRenderer.h"

#include <GLES3/gl3.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WarmFrames = 3;
// A channel may differ by this much (rounding of the same maths in another order).
constexpr int ChannelSlack = 4;
// On a 1000 x 1000 window, up to 1000 pixels may differ; one more fails the comparison.
constexpr double DifferingShareAllowed = 0.001;

// Since a timed body ends with glFinish, the next one starts with no GL work pending; otherwise
// one side's leftover GPU work would be charged to the other.
template <class Body>
double SecondsOf(Body body) {
    const Clock::time_point start = Clock::now();
    body();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The share of pixels where the two pictures differ by more than a few steps in some channel.
double DifferingShare(const Platform::Texture2D& first, const Platform::Texture2D& second) {
    // Steps four bytes a pixel and counts a pixel once, however many of its channels are off: 10
    // against 14 is within the slack, 10 against 15 is not. `second` is indexed by the size of
    // `first`, so both pictures need the same dimensions.
    long differing = 0;
    for (std::size_t at = 0; at < first.Pixels().size(); at += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int(first.Pixels()[at + c]) - int(second.Pixels()[at + c])) > ChannelSlack) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(first.Pixels().size() / 4);
}

bool SameWork(benchmark::State& state, Platform::GlRenderer& renderer, Platform::Scene& scene,
              glm::ivec2 windowSize, BareSceneDraw& bare) {
    // Each picture is read straight after its own draw, before the other one is drawn. `bare` must
    // have been built for this same `windowSize`.
    renderer.Render(scene, windowSize);
    const Platform::Texture2D drawn = renderer.ReadWindow(windowSize);
    bare.Draw();
    const Platform::Texture2D bareDrawn = bare.ReadWindow();
    const Platform::RenderStats& stats = renderer.LastFrameStats();
    if (stats.DrawCalls != bare.Stats().DrawCalls || stats.Triangles != bare.Stats().Triangles) {
        std::ostringstream text;
        text << "the bare draw makes " << bare.Stats().DrawCalls << " draws of " << bare.Stats().Triangles
             << " triangles, the renderer " << stats.DrawCalls << " of " << stats.Triangles
             << ": not the same work";
        state.SkipWithError(text.str().c_str());
        return false;
    }
    const double differing = DifferingShare(drawn, bareDrawn);
    if (differing > DifferingShareAllowed) {
        state.SkipWithError(("the bare draw's picture differs from the renderer's in " +
                             std::to_string(differing * 100) + " % of its pixels: not the same work")
                                .c_str());
        return false;
    }
    return true;
}

std::string Describe(std::string_view what, const BesideBareDraw& result, double budget) {
    std::ostringstream text;
    text.precision(3);
    text << "the renderer's frame of " << what << " is " << result.Ratio << "x the bare draw (budget "
         << budget << "x): renderer " << result.RendererMilliseconds << " ms, bare "
         << result.BareMilliseconds << " ms";
    return text.str();
}

} // namespace

bool RunBesideBareDraw(benchmark::State& state, Platform::GlRenderer& renderer, Platform::Scene& scene,
                       glm::ivec2 windowSize, BareSceneDraw& bare, double ratioBudget, bool noAllocations,
                       std::string_view what, BesideBareDraw& result) {
    // Shaders compiled for their states, buffers uploaded, vectors at their size.
    for (int warm = 0; warm < WarmFrames; ++warm) {
        renderer.Render(scene, windowSize);
        bare.Draw();
    }
    glFinish();
    if (!SameWork(state, renderer, scene, windowSize, bare)) {
        return false;
    }
    const auto rounds = static_cast<std::size_t>(state.max_iterations);
    std::vector<double> rendererFrames;
    std::vector<double> bareFrames;
    std::vector<double> ratios;
    rendererFrames.reserve(rounds);
    bareFrames.reserve(rounds);
    ratios.reserve(rounds);
    // Summed over the rounds and compared only as totals: 120 against 100 leaves 20 to the check,
    // while 100 against 120 is taken as 0, because the unsigned subtraction would wrap.
    std::uint64_t rendererAllocations = 0;
    std::uint64_t bareAllocations = 0;
    bool rendererFirst = true;
    for (auto _ : state) {
        double rendererSeconds = 0;
        double bareSeconds = 0;
        const auto runRenderer = [&] {
            const std::uint64_t before = ThisThreadAllocationCount();
            rendererSeconds = SecondsOf([&] { renderer.Render(scene, windowSize); });
            rendererAllocations += ThisThreadAllocationCount() - before;
        };
        const auto runBare = [&] {
            const std::uint64_t before = ThisThreadAllocationCount();
            bareSeconds = SecondsOf([&] { bare.Draw(); });
            bareAllocations += ThisThreadAllocationCount() - before;
        };
        if (rendererFirst) {
            runRenderer();
            runBare();
        } else {
            runBare();
            runRenderer();
        }
        rendererFirst = !rendererFirst;
        rendererFrames.push_back(rendererSeconds);
        bareFrames.push_back(bareSeconds);
        // Taken within the round, so a slowdown that hits both frames largely cancels out: 3 ms
        // over 2 ms and 6 ms over 4 ms both give 1.5.
        ratios.push_back(rendererSeconds / bareSeconds);
        // Google Benchmark reports this time only for a benchmark registered with UseManualTime.
        state.SetIterationTime(rendererSeconds);
    }
    // Filled by position, so the order must follow the struct's fields. It is set before the
    // budget checks, so a caller has the figures even when one is missed.
    result = {Median(ratios), Median(rendererFrames) * 1e3, Median(bareFrames) * 1e3};
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = result.RendererMilliseconds;
    state.counters["bare_ms"] = result.BareMilliseconds;
    state.counters["ratio"] = result.Ratio;
    state.counters["draw_calls"] = renderer.LastFrameStats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastFrameStats().Triangles);
    state.counters["allocations_per_frame"] = static_cast<double>(rendererAllocations) / iterations;
    state.counters["bare_allocations_per_frame"] = static_cast<double>(bareAllocations) / iterations;
    // Mesa allocates inside the GL calls of both; what the renderer adds is its own.
    if (noAllocations &&
        !CheckNoAllocations(state,
                            rendererAllocations > bareAllocations ? rendererAllocations - bareAllocations : 0,
                            "the renderer, beyond the bare draw's GL calls,")) {
        return false;
    }
    // A ratio equal to the budget still passes.
    if (result.Ratio > ratioBudget) {
        state.SkipWithError(Describe(what, result, ratioBudget).c_str());
        return false;
    }
    return true;
}
