/*
 * Times complete starts of the windowed game and holds them to a budget. Each iteration builds and
 * drops its own host, and its clock reading goes to the benchmark through SetIterationTime, which
 * counts only under UseManualTime. A start that throws ends the run before either budget is
 * checked.
 */
#include "Bench/Support/WindowStart.h"

#include "Bench/Support/Budget.h"
#include "Bench/Support/Median.h"

#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

double StartWindowToFirstFrame() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto assets =
        std::make_unique<Platform::AssetLoader>(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    // The types go in first, since the loader is moved into the host below and assets is null
    // after that.
    MainScene::RegisterTypes(assets->Registry());
    Platform::Host host(std::make_unique<Platform::SdlBackend>(), {},
                        Platform::PreferenceStore::OpenInMemory(), std::move(assets));
    MainScene::Build(host.Scene());
    host.Start();
    benchmark::DoNotOptimize(host.Step(1));
    glFinish();
    // The value is worked out before the locals are destroyed, so closing the window is not
    // counted.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void MeasureStartsToFirstFrame(benchmark::State& state, double budgetMilliseconds, const char* what) {
    std::vector<double> starts;
    for (auto _ : state) {
        try {
            const double milliseconds = StartWindowToFirstFrame();
            starts.push_back(milliseconds);
            // SetIterationTime takes seconds: 250 ms goes in as 0.25.
            state.SetIterationTime(milliseconds / 1e3);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    const double first = starts.front();
    const double median = Median(starts);
    state.counters["first_ms"] = first;
    state.counters["median_ms"] = median;
    if (CheckTime(state, first, budgetMilliseconds, std::string("the first ") + what, "ms")) {
        CheckTime(state, median, budgetMilliseconds, std::string("the median ") + what, "ms");
    }
}
