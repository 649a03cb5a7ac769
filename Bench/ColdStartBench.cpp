// The start of the window to its first frame with nothing compiled before: Mesa's shader cache off
// (MESA_SHADER_CACHE_DISABLE, read when the GL library loads), so that every program is compiled
// as at a player's first start, or after a driver update. The first start of the process also
// loads the driver. Budget: 650 ms for the first start and for the median of the rest.
#include "Bench/Support/WindowStart.h"
#include "Platform/Core/Log.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr double BudgetMilliseconds = 650.0;
constexpr int Starts = 6;

void ColdWindowToFirstFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    MeasureStartsToFirstFrame(state, BudgetMilliseconds, "cold start of the window to its first frame");
}
BENCHMARK(ColdWindowToFirstFrame)->UseManualTime()->Iterations(Starts)->Unit(benchmark::kMillisecond);

} // namespace
