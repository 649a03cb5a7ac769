#pragma once

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <string_view>

class BareSceneDraw;

namespace Platform {
class GlRenderer;
class Scene;
} // namespace Platform

// The renderer's frame of a scene that stands still, timed beside the bare draw of it in the same
// run: the two take turns at going first, each frame ends with glFinish (so that it counts the
// GPU's time), and the median of the rounds' ratios is what the budget holds.
struct BesideBareDraw {
    double Ratio = 0.0;
    double RendererMilliseconds = 0.0;
    double BareMilliseconds = 0.0;
};

// One round per iteration of `state`, after a few to warm both up. Fails the benchmark (false) where
// the two differ in their draws, triangles or window's picture (not the same work), where the
// ratio is above `ratioBudget`, or, with `noAllocations`, where the renderer allocates beyond the
// bare draw's GL calls; the counters are set either way.
bool RunBesideBareDraw(benchmark::State& state, Platform::GlRenderer& renderer, Platform::Scene& scene,
                       glm::ivec2 windowSize, BareSceneDraw& bare, double ratioBudget, bool noAllocations,
                       std::string_view what, BesideBareDraw& result);
