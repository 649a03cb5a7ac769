#include "Bench/Support/WindowStart.h"
#include "Platform/Core/Log.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr double BudgetMilliseconds = 300.0;
// A fixed count, so that the budget is judged on these runs, never on a short trial run.
constexpr int Starts = 8;

// The first start of the process pays for loading the GL driver, as a player's start does: the budget
// holds for it and for the median of the rest.
void WindowToFirstFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    // Measured on this machine's software GL, without a window on the desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    MeasureStartsToFirstFrame(state, BudgetMilliseconds, "start of the window to its first frame");
}
BENCHMARK(WindowToFirstFrame)->UseManualTime()->Iterations(Starts)->Unit(benchmark::kMillisecond);

} // namespace
