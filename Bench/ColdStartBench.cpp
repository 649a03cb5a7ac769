// The start of the window to its first frame with nothing compiled before: Mesa's shader cache off
// (MESA_SHADER_CACHE_DISABLE, read when the GL library loads), so that every program is compiled
// as at a player's first start, or after a driver update. The first start of the process also
// loads the driver. Budget: 650 ms for the first start and for the median of the rest.
#include "Bench/Support/Budget.h"
#include "Bench/Support/WindowStart.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr double BudgetMilliseconds = 650.0;
constexpr int Starts = 6;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void ColdWindowToFirstFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::vector<double> starts;
    starts.reserve(Starts);
    for (auto _ : state) {
        try {
            const double milliseconds = StartWindowToFirstFrame();
            starts.push_back(milliseconds);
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
    if (CheckTime(state, first, BudgetMilliseconds, "the first cold start of the window to its first frame",
                  "ms")) {
        CheckTime(state, median, BudgetMilliseconds, "the median cold start of the window to its first frame",
                  "ms");
    }
}
BENCHMARK(ColdWindowToFirstFrame)->UseManualTime()->Iterations(Starts)->Unit(benchmark::kMillisecond);

} // namespace
