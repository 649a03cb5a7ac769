#include "Bench/Support/Budget.h"
#include "Bench/Support/WindowStart.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr double BudgetMilliseconds = 300.0;
// A fixed count, so that the budget is judged on these runs, never on a short trial run.
constexpr int Starts = 8;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The first start of the process pays for loading the GL driver, as a player's start does: the budget
// holds for it and for the median of the rest.
void WindowToFirstFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    // Measured on this machine's software GL, without a window on the desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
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
    if (CheckTime(state, first, BudgetMilliseconds, "the first start of the window to its first frame",
                  "ms")) {
        CheckTime(state, median, BudgetMilliseconds, "the median start of the window to its first frame",
                  "ms");
    }
}
BENCHMARK(WindowToFirstFrame)->UseManualTime()->Iterations(Starts)->Unit(benchmark::kMillisecond);

} // namespace
