#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/FullBoardGame.h"
#include "Platform/Core/Log.h"
#include "Source/Action/Game.h"
#include "Source/Single/Gold.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 20e-6;
// Each iteration is a fresh game stepped through FullBoardGame::SteadyFrames frames, which keeps
// every measured frame clear of the once-a-minute autosave; a fixed count of games, so that the
// budgets are judged on one run of them, never on a short trial run.
constexpr int Games = 25;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The reported time is a frame's (a game's frames timed together); "median_us" is the median over
// the games, which the budget is judged on.
void SteadyGameFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    std::uint64_t allocations = 0;
    std::uint64_t worstFrame = 0;
    std::int64_t framesRun = 0;
    bool goldCredited = false;
    bool countdownRan = false;
    bool boardStayedFull = true;
    std::vector<double> frameSeconds;
    for (auto _ : state) {
        FullBoardGame game;
        Game& theGame = game.Scene().TheGame();
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < FullBoardGame::SteadyFrames; ++frame) {
            const double goldBefore = Gold::TotalGold();
            const float treeTimeBefore = theGame.TreeTime();
            const std::uint64_t before = AllocationCount();
            framesRun += game.Step(1);
            const std::uint64_t made = AllocationCount() - before;
            allocations += made;
            worstFrame = std::max(worstFrame, made);
            goldCredited = goldCredited || Gold::TotalGold() != goldBefore;
            countdownRan = countdownRan || theGame.TreeTime() != treeTimeBefore;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frameSeconds.push_back(seconds / FullBoardGame::SteadyFrames);
        state.SetIterationTime(seconds / FullBoardGame::SteadyFrames);
        boardStayedFull = boardStayedFull && game.Scene().TreeCount() == 25;
    }

    const std::int64_t frames = static_cast<std::int64_t>(state.iterations()) * FullBoardGame::SteadyFrames;
    if (framesRun != frames) {
        state.SkipWithError("a frame did not run");
        return;
    }
    if (!goldCredited) {
        state.SkipWithError("the once-a-second crediting did not run");
        return;
    }
    if (!countdownRan) {
        state.SkipWithError("the spawn countdown did not run");
        return;
    }
    if (!boardStayedFull) {
        state.SkipWithError("the board is not full");
        return;
    }
    const double median = Median(frameSeconds);
    state.counters["median_us"] = median * 1e6;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["worst_frame_allocations"] = static_cast<double>(worstFrame);
    state.counters["trees"] = 25;
    CheckBudget(state, median * 1e6, FrameBudgetSeconds * 1e6, allocations, "a steady game frame");
}

BENCHMARK(SteadyGameFrame)->Iterations(Games)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
